#pragma once

#include <string>
#include <vector>

// A handle to a loaded (or once loaded) scene. It stays a cheap value: once its scene is
// unloaded IsValid() answers false and the queries answer empty values.
namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    const std::string& name() const;
    int buildIndex() const;
    bool isLoaded() const;
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend class World;
    friend class SceneManager;
    friend class GameObject;
    explicit Scene(int handle) : handle_(handle) {}

    int handle_ = 0;
};

}  // namespace engine
