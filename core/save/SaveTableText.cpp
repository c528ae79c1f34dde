#include "core/save/SaveTableText.h"

#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/JsonString.h"
#include "engine/base/Text.h"

namespace {

using Json = nlohmann::json;

void AppendString(std::string& out, const std::string& text, const std::string& id) {
    Json value = text;
    try {
        out += value.dump();
    } catch (const Json::type_error&) {
        // A text that is not UTF-8 cannot be written as JSON; losing the whole save over it
        // would be worse than replacing its bad bytes.
        engine::Debug::LogWarning("CollectionN: the value of " + id +
                                  " is not UTF-8 text; its invalid bytes are saved as U+FFFD");
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Reads the array without building a document: the texts are moved straight into the table,
// and nesting deeper than an element's members is only counted, never stored.
class Reader : public nlohmann::json_sax<Json> {
public:
    Reader(SaveTableText::ReadResult& result, size_t length) : r_(result), length_(length) {}

    bool null() override {
        if (depth_ == 0) {
            topNull_ = true;
            return true;
        }
        if (depth_ == 2 && member_ == Member::Value) {
            value_.reset();
        } else {
            Scalar("null");
        }
        return true;
    }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("a number"); }
    bool binary(binary_t&) override { return Scalar("binary data"); }

    bool string(string_t& text) override {
        if (depth_ != 2) return Scalar("a text");
        if (member_ == Member::Value) {
            value_ = std::move(text);
        } else if (member_ == Member::Id) {
            id_ = std::move(text);
        }
        return true;
    }

    bool start_object(std::size_t) override {
        if (depth_ == 0) return Fail("it is a JSON object, not a list");
        if (depth_ == 1) BeginElement();
        if (depth_ == 2) Nested("an object");
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ != 2) return true;
        if (engine::text::EqualsIgnoreCase(name, "value")) {
            member_ = Member::Value;
        } else if (engine::text::EqualsIgnoreCase(name, "IdVariable")) {
            member_ = Member::Id;
        } else {
            member_ = Member::Other;
        }
        return true;
    }
    bool end_object() override {
        --depth_;
        if (depth_ == 1) EndElement();
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            topArray_ = true;
        } else if (depth_ == 1) {
            BeginElement();
            Bad("it is a list, not an object");
        } else if (depth_ == 2) {
            Nested("a list");
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (depth_ == 1) EndElement();
        return true;
    }

    // The parser's message quotes the bytes around the fault, which may be anything (invalid
    // UTF-8 included); the log gets where it is instead.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return Fail("it is not valid JSON at byte " + std::to_string(position) + " of " +
                    std::to_string(length_));
    }

    bool TopWasList() const { return topArray_ || topNull_; }

private:
    enum class Member { None, Value, Id, Other };

    bool Fail(std::string why) {
        r_.error = std::move(why);
        return false;
    }
    // A bare value: the whole text at the top, an element in the list, or a member's value.
    bool Scalar(const char* kind) {
        if (depth_ == 0) return Fail(std::string("it is ") + kind + ", not a list");
        if (depth_ == 1) {
            BeginElement();
            Bad(std::string("it is ") + kind + ", not an object");
            EndElement();
        } else if (depth_ == 2 && member_ == Member::Value) {
            Bad(std::string("its value is ") + kind + ", not a text");
        } else if (depth_ == 2 && member_ == Member::Id) {
            Bad(std::string("its IdVariable is ") + kind + ", not a text");
        }
        return true;
    }
    // A structure as a member's value: wrong for ours, ignored for members we do not know.
    void Nested(const char* kind) {
        if (member_ == Member::Value) Bad(std::string("its value is ") + kind + ", not a text");
        if (member_ == Member::Id) Bad(std::string("its IdVariable is ") + kind + ", not a text");
    }
    void BeginElement() {
        ++element_;
        bad_.clear();
        id_.reset();
        value_.reset();
        member_ = Member::None;
    }
    void Bad(std::string why) {
        if (bad_.empty()) bad_ = std::move(why);
    }
    void EndElement() {
        const std::string where = "element " + std::to_string(element_ - 1);
        if (!bad_.empty()) {
            r_.problems.push_back(where + " skipped: " + bad_);
            return;
        }
        engine::Guid guid;
        if (!id_) {
            r_.problems.push_back(where + " skipped: it has no IdVariable");
            return;
        }
        if (!engine::Guid::TryParse(*id_, guid)) {
            r_.problems.push_back(where + " skipped: its IdVariable is not a GUID");
            return;
        }
        auto [it, added] = r_.index.try_emplace(guid, r_.entries.size());
        if (added) {
            r_.entries.emplace_back(guid.ToString(), std::move(value_));
        } else {
            r_.problems.push_back(where + ": GUID " + guid.ToString() +
                                  " is listed twice; the later value is kept");
            r_.entries[it->second].value = std::move(value_);
        }
    }

    SaveTableText::ReadResult& r_;
    size_t length_;
    int depth_ = 0;
    bool topArray_ = false;
    bool topNull_ = false;
    size_t element_ = 0;
    Member member_ = Member::None;
    std::string bad_;
    std::optional<std::string> id_;
    std::optional<std::string> value_;
};

// The table as Write lays it out, read without the JSON library: a start-up reads a table of
// megabytes (a farm's record is one of its texts). Anything else (blanks, other members or letter
// cases, \u escapes, a GUID twice, damage) answers nothing, for the library's reader to take the
// text; what this one takes, that one reads the same.
std::optional<SaveTableText::ReadResult> ReadAsWritten(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto take = [&](std::string_view expected) {
        if (static_cast<size_t>(end - at) < expected.size() ||
            std::memcmp(at, expected.data(), expected.size()) != 0)
            return false;
        at += expected.size();
        return true;
    };
    SaveTableText::ReadResult result;
    if (!take("[")) return std::nullopt;
    if (!take("]")) {
        std::string id;
        do {
            std::optional<std::string> value;
            if (!take(R"({"value":)")) return std::nullopt;
            if (take("\"")) {
                value.emplace();
                if (!engine::json_string::Read(at, end, *value)) return std::nullopt;
            } else if (!take("null")) {
                return std::nullopt;
            }
            id.clear();
            if (!take(R"(,"IdVariable":")") || !engine::json_string::Read(at, end, id) || !take("}"))
                return std::nullopt;
            engine::Guid guid;
            if (!engine::Guid::TryParse(id, guid)) return std::nullopt;
            if (!result.index.try_emplace(guid, result.entries.size()).second) return std::nullopt;
            result.entries.emplace_back(guid.ToString(), std::move(value));
        } while (take(","));
        if (!take("]")) return std::nullopt;
    }
    if (at != end) return std::nullopt;
    result.parsed = true;
    return result;
}

}  // namespace

std::string SaveTableText::Write(const std::vector<UserVariableBase>& entries) {
    size_t size = 2;
    for (const auto& e : entries) size += 40 + e.idVariable.size() + (e.value ? e.value->size() + 8 : 4);
    std::string out;
    out.reserve(size);
    out += '[';
    bool first = true;
    for (const auto& e : entries) {
        if (!first) out += ',';
        first = false;
        out += "{\"value\":";
        if (e.value) {
            AppendString(out, *e.value, e.idVariable);
        } else {
            out += "null";
        }
        out += ",\"IdVariable\":\"";
        out += e.idVariable;  // always our own lower-case GUID text
        out += "\"}";
    }
    out += ']';
    return out;
}

SaveTableText::ReadResult SaveTableText::Read(std::string_view text) {
    if (auto result = ReadAsWritten(text)) return std::move(*result);
    ReadResult result;
    Reader reader(result, text.size());
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &reader);
    } catch (const std::exception&) {
        ok = false;
        if (result.error.empty())
            result.error = "it could not be read (" + std::to_string(text.size()) + " bytes)";
    }
    if (!ok || !reader.TopWasList()) {
        if (result.error.empty()) result.error = "it is not a JSON list";
        result.entries.clear();
        result.index.clear();
        result.problems.clear();
        return result;
    }
    result.parsed = true;
    return result;
}
