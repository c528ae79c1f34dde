#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine
namespace engine::input {
class DragCamera;
}  // namespace engine::input
namespace TesseraFramework::Tutorial {
class Conditional;
}  // namespace TesseraFramework::Tutorial

// The first-session tutorial of the game scene: the chain of steps, the named nodes the rest of
// the game asks about, and the actions that show, steer and complete each step.
class TutorialBuilders {
public:
    // The step flags, in chain order ("Tutorial:<name>").
    static const std::vector<std::string>& StepIds();
    // The one-time analytics flags of the step senders and the camera focus flags.
    static const std::vector<std::string>& SenderIds();

    // Builds the whole graph under "Tutorial" and wakes it at once, so every named node is
    // registered before anything in the scene starts. The farm's finger pan, when given, is
    // kept off until the tutorial is over.
    static engine::GameObject* BuildTutorial(engine::input::DragCamera* cameraPan);

    // A new node of the built tutorial that holds while the named step is due (the step before
    // it done, itself not yet), for what shows the way on that step; null for an unknown step.
    static TesseraFramework::Tutorial::Conditional* DueNode(engine::GameObject* tutorial,
                                                            const std::string& step);
};
