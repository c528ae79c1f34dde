/*
 * Start hooks OnFinishFeedback to the FeedbackPlayer on the same object; a completion then
 * despawns that object through the pool under poolKey.
 */
#include "presentation/pools/FeedbackPoolObject.h"

#include "presentation/pools/PoolManager.h"

void FeedbackPoolObject::Start() {
    feedback = GetComponent<engine::anim::FeedbackPlayer>();
    if (feedback)
        feedback->Completed += engine::Delegate<void()>::Bind<&FeedbackPoolObject::OnFinishFeedback>(this);
}

void FeedbackPoolObject::OnFinishFeedback() { PoolManager::Instance()->Pools[poolKey].Despawn(gameObject()); }
