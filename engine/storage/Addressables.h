#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"

// Asynchronous loads of assets by key (an asset path): data assets, templates, sprites, and
// copies of templates. A load completes on a later frame, on the main thread, and tells its
// handle's Completed listeners; Release gives the load back (a released handle is invalid, and
// releasing before completion means its listeners are never called). Main thread only.
//
//     auto handle = engine::Addressables::LoadAssetAsync<Sprite>("Items/Carrot");
//     handle.Completed += [](engine::AsyncOperationHandle<Sprite> h) { ... h.Result() ... };
//     co_await handle;   // inside a routine
//
// Tests hold loads and finish them in any order: HoldLoads(true), PendingKeys(), Complete(key),
// Fail(key, error).
namespace engine {

class GameObject;
class Transform;

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T>
class AsyncOperationHandle;

namespace addressables_detail {

// The untyped part of one load, as the registry of held loads sees it.
struct Operation {
    virtual ~Operation() = default;
    // Produces the result (or the failure) and tells the listeners; once only.
    virtual void Finish() = 0;
    virtual void FinishFailed(std::string error) = 0;
    virtual void DropResult() = 0;
    virtual const void* ResultAddress() const = 0;

    std::string key;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::string error;
    bool done = false;
    bool released = false;
    uint64_t generation = 0;  // the registry's reset count when started
};

// Scene objects are owned by the scene, so a handle to a copy refers to it weakly; assets are
// shared.
template <class T>
using ResultHolder = std::conditional_t<std::is_same_v<T, GameObject>, Ref<GameObject>, std::shared_ptr<T>>;
template <class T>
using ResultType = std::conditional_t<std::is_same_v<T, GameObject>, GameObject*, std::shared_ptr<T>>;

template <class T>
struct TypedOperation final : Operation {
    using Produce = std::function<ResultType<T>(const std::string& key)>;

    Produce produce;
    ResultHolder<T> result{};
    Event<void(AsyncOperationHandle<T>)> completed;
    std::weak_ptr<TypedOperation> self;

    void Finish() override;
    void FinishFailed(std::string why) override;
    void DropResult() override {
        result = {};
        completed.Clear();
    }
    const void* ResultAddress() const override { return result.get(); }

private:
    void Notify();
};

}  // namespace addressables_detail

template <class T>
class AsyncOperationHandle {
    using Op = addressables_detail::TypedOperation<T>;

public:
    using Result_t = addressables_detail::ResultType<T>;

    AsyncOperationHandle() = default;

    // False for a default handle and for one that has been released.
    bool IsValid() const { return op_ && !op_->released; }
    // None while loading. Asking an invalid handle is an InvalidOperationException.
    AsyncOperationStatus Status() const { return Checked().status; }
    bool IsDone() const { return Checked().done; }
    float PercentComplete() const { return Checked().done ? 1.0f : 0.0f; }
    // The asset once succeeded; null while loading and after a failure.
    Result_t Result() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return Checked().result.get();
        } else {
            return Checked().result;
        }
    }
    // Why the load failed; empty otherwise.
    const std::string& OperationException() const { return Checked().error; }
    const std::string& Key() const { return Checked().key; }

    // handle.Completed += listener: called once when the load ends (at once when it already has).
    class CompletedEvent {
    public:
        CompletedEvent& operator+=(Delegate<void(AsyncOperationHandle<T>)> listener) {
            auto op = op_.lock();
            if (!op || op->released || !listener) return *this;
            if (op->done) {
                InvokeNow(listener, AsyncOperationHandle(op));
            } else {
                op->completed += std::move(listener);
            }
            return *this;
        }
        CompletedEvent& operator-=(const Delegate<void(AsyncOperationHandle<T>)>& listener) {
            if (auto op = op_.lock()) op->completed -= listener;
            return *this;
        }

    private:
        friend class AsyncOperationHandle;
        static void InvokeNow(const Delegate<void(AsyncOperationHandle<T>)>& listener,
                              AsyncOperationHandle handle) {
            Event<void(AsyncOperationHandle<T>)> once;
            once += listener;
            once.InvokeSafely(std::move(handle));
        }
        std::weak_ptr<Op> op_;
    };
    CompletedEvent Completed;

    // For co_await in routines: waits while the load runs; a released handle stops the wait.
    bool keepWaiting() const { return IsValid() && !op_->done; }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.op_ == b.op_;
    }

    AsyncOperationHandle(const AsyncOperationHandle& other) : op_(other.op_) { Completed.op_ = op_; }
    AsyncOperationHandle& operator=(const AsyncOperationHandle& other) {
        op_ = other.op_;
        Completed.op_ = op_;
        return *this;
    }

private:
    friend class Addressables;
    friend struct addressables_detail::TypedOperation<T>;
    explicit AsyncOperationHandle(std::shared_ptr<Op> op) : op_(std::move(op)) { Completed.op_ = op_; }

    const Op& Checked() const {
        if (!IsValid()) throw InvalidOperationException("Addressables: the operation handle is not valid");
        return *op_;
    }

    std::shared_ptr<Op> op_;
};

class Addressables {
public:
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(std::string_view key) {
        static_assert(!std::is_same_v<T, GameObject>, "copies of templates come from InstantiateAsync");
        return Start<T>(key, [](const std::string& k) { return LoaderFor<T>()(k); });
    }

    // Loads the template at the key and builds a copy under `parent` (named "<name>(Clone)").
    static AsyncOperationHandle<GameObject> InstantiateAsync(std::string_view key,
                                                             Transform* parent = nullptr);

    // Gives the load back: the handle becomes invalid and its listeners are never called.
    template <class T>
    static void Release(const AsyncOperationHandle<T>& handle) {
        ReleaseOperation(handle.op_.get());
    }
    // Releases the load that produced this asset; nothing for null.
    template <class T>
    static void Release(const std::shared_ptr<T>& asset) {
        ReleaseAsset(asset.get());
    }
    static void ReleaseAsset(const void* asset);
    // Destroys a copy made by InstantiateAsync and releases its load; false when it was not one.
    static bool ReleaseInstance(GameObject* instance);

    // How assets of a type are loaded. Without one, Resources::Load<T>(key) is used; the render
    // layer plugs in its sprites here. A loader answers null for a missing asset or throws.
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& key)> loader) {
        SetLoader(std::type_index(typeid(T)), std::make_shared<std::any>(std::move(loader)));
    }

    // Test controls. While held, loads wait until Complete or Fail names their key; letting go
    // releases the waiting ones to complete on the next frame.
    static void HoldLoads(bool hold);
    static bool IsHoldingLoads();
    // Keys of the held loads, in the order they started (a key loaded twice is listed twice).
    static std::vector<std::string> PendingKeys();
    // Completes (or fails) every held load of the key now; false when none was waiting.
    static bool Complete(std::string_view key);
    static bool Fail(std::string_view key, std::string_view error);
    // Loads of the key that completed and are not released yet.
    static int LiveCount(std::string_view key);

    static void ResetForTests();

private:
    using Produce = std::function<std::shared_ptr<void>(const std::string&)>;

    template <class T>
    static std::function<std::shared_ptr<T>(const std::string&)> LoaderFor() {
        if (auto any = GetLoader(std::type_index(typeid(T)))) {
            if (auto* loader =
                    std::any_cast<std::function<std::shared_ptr<T>(const std::string&)>>(any.get()))
                return *loader;
        }
        if constexpr (Resources::CanLoad<T>()) {
            return [](const std::string& key) { return Resources::Load<T>(key); };
        } else {
            return [](const std::string&) -> std::shared_ptr<T> {
                throw InvalidOperationException("no loader is registered for this kind of asset");
            };
        }
    }

    template <class T>
    static AsyncOperationHandle<T> Start(std::string_view key,
                                         typename addressables_detail::TypedOperation<T>::Produce produce) {
        auto op = std::make_shared<addressables_detail::TypedOperation<T>>();
        op->key = std::string(key);
        op->produce = std::move(produce);
        op->self = op;
        Schedule(op);
        return AsyncOperationHandle<T>(op);
    }

    static void Schedule(std::shared_ptr<addressables_detail::Operation> op);
    static void ReleaseOperation(addressables_detail::Operation* op);
    static void SetLoader(std::type_index type, std::shared_ptr<std::any> loader);
    static std::shared_ptr<std::any> GetLoader(std::type_index type);
};

namespace addressables_detail {

template <class T>
void TypedOperation<T>::Finish() {
    if (done || released) return;
    std::string why;
    try {
        if (!Resources::IsValidPath(key)) {
            why = "\"" + key + "\" is not a valid asset key";
        } else if (auto produced = produce(key)) {
            result = produced;
        } else {
            why = "no asset \"" + key + "\" of the type asked for";
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty()) {
        FinishFailed(std::move(why));
        return;
    }
    status = AsyncOperationStatus::Succeeded;
    Notify();
}

template <class T>
void TypedOperation<T>::FinishFailed(std::string why) {
    if (done || released) return;
    error = std::move(why);
    status = AsyncOperationStatus::Failed;
    result = {};
    Debug::LogError("Addressables: could not load \"" + key + "\": " + error);
    Notify();
}

template <class T>
void TypedOperation<T>::Notify() {
    done = true;
    auto keep = self.lock();  // a listener may release the last handle
    auto listeners = std::move(completed);
    completed.Clear();
    listeners.InvokeSafely(AsyncOperationHandle<T>(keep));
}

}  // namespace addressables_detail

}  // namespace engine
