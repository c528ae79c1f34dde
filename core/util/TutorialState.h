#pragma once

// Whether the player has finished the tutorial, for code that sits below the tutorial (the farm,
// the sound controller) and must not include it. The tutorial installs the question; with none
// installed the answer is "finished", as in a game without a tutorial. The question is kept across
// the statics' reset, as a link-time hook.
namespace tutorial_state {

using FinishedQuery = bool (*)();

void SetFinishedQuery(FinishedQuery query);
bool IsFinished();

}  // namespace tutorial_state
