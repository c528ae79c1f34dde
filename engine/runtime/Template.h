#pragma once

#include <functional>
#include <memory>
#include <string>

// An object template: a C++ builder that fills a fresh root object with its components and
// children. Copies are cheap and share the builder; Resources registers them by path and
// Object::Instantiate builds a copy.
namespace engine {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : data_(std::make_shared<const Data>(Data{std::move(name), std::move(builder)})) {}

    bool IsValid() const { return data_ != nullptr && static_cast<bool>(data_->builder); }
    explicit operator bool() const { return IsValid(); }
    // The name the root object gets before "(Clone)" is appended.
    const std::string& name() const {
        static const std::string empty;
        return data_ ? data_->name : empty;
    }
    void Build(GameObject& root) const {
        if (IsValid()) data_->builder(root);
    }

    friend bool operator==(const Template& a, const Template& b) { return a.data_ == b.data_; }

private:
    struct Data {
        std::string name;
        Builder builder;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
