#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"

// Saved records: a plain struct lists its serialisable fields once, in declaration order, right
// after its definition and in the same namespace:
//
//     struct PlotSaveData { engine::Vector3Int _originCoord; };
//     ENGINE_RECORD(PlotSaveData, _originCoord)
//
//     struct TreeSaveData : PlotSaveData { bool hasFinishedTimer = false; };
//     ENGINE_RECORD_DERIVED(TreeSaveData, PlotSaveData, hasFinishedTimer)   // base fields first
//
// Records with private fields put ENGINE_RECORD_INTRUSIVE (or ..._DERIVED_INTRUSIVE) inside the
// class body instead. A listed record also converts with nlohmann::ordered_json directly
// (to_json/from_json are found by argument-dependent lookup).
//
// Field conventions (the same everywhere a record is written or read):
// - bool as true/false; integers as JSON integers; enumerations as their integer value.
// - float and double as the shortest text that reads back to the same value (a float from its
//   float value, so 0.1f is written 0.1). Infinities and NaN are not JSON numbers: we write the
//   strings "Infinity", "-Infinity" and "NaN", and read those strings as well as the bare tokens
//   older saves contain.
// - std::string as a string; nested records as objects; std::vector, std::list, std::deque and
//   std::array as arrays; engine::Color as {"r","g","b","a"}, Vector2Int/Vector2 as {"x","y"},
//   Vector3Int/Vector3 as {"x","y","z"}; std::optional as the value or null;
//   std::shared_ptr<Record> as the record (a null pointer is written as a default record).
// - Dictionaries and sets (anything with a key_type) are neither written nor read, even when
//   listed; fields not listed are not touched.
// Reading:
// - Members missing from the text, and members that are JSON null, keep the field's current
//   value (a default, for FromJson). Null empties a std::optional. Unknown members are ignored.
// - A list is replaced whole; a std::array takes the text's elements and defaults the rest (more
//   elements than it holds is an error). A nested record is read member by member into the
//   field's current value.
// - An integer field given a fractional number truncates toward zero (3.9 reads as 3, -3.9 as
//   -3). Out-of-range integers, finite numbers beyond a float's range, and a member of the wrong
//   JSON kind (a string for an int, a number for a string, ...) are errors.
// - Every error is an engine::ArgumentException whose message names the member path (for
//   example "placed[2]._originCoord.x") or the parser's position. FromJsonOverwrite,
//   FromJsonValue and TryFromJson change nothing when they fail.
// - FromJsonMemberwise reads a damaged saved record as far as it can: each member that cannot be
//   read keeps its default and is reported by its path, the rest is read.
namespace engine {

namespace json_detail {

using Json = nlohmann::ordered_json;

// Distinct per type, so that a derived struct without its own ENGINE_RECORD is not silently
// serialised through its base's field list. Argument-dependent lookup on Tag<T> reaches T's
// namespace and T's hidden friends.
template <class T>
struct Tag {};

template <class Owner, class Member>
struct Field {
    const char* name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> MakeField(const char* name, Member Owner::*member) {
    return {name, member};
}

constexpr bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <class Tuple>
constexpr bool NamesAreUnique(const Tuple& fields) {
    return std::apply(
        [](const auto&... field) {
            const char* names[] = {field.name..., nullptr};
            constexpr std::size_t count = sizeof...(field);
            for (std::size_t i = 0; i < count; ++i) {
                for (std::size_t j = i + 1; j < count; ++j) {
                    if (SameText(names[i], names[j])) return false;
                }
            }
            return true;
        },
        fields);
}

template <class T>
concept Record = requires {
    engine_record_fields(Tag<T>{});
};

// Where a value sits in the document; lives on the reader's stack and is only turned into text
// when something is wrong.
struct Path {
    const Path* parent = nullptr;
    const char* member = nullptr;  // null for a list element
    std::size_t index = 0;
    // Set for a member-wise read: what could not be read is listed here instead of thrown.
    std::vector<std::string>* unread = nullptr;
};

// A member-wise read notes the error of one member and goes on with the next.
template <class Read>
void ReadOrNote(const Path& path, Read&& read) {
    if (path.unread == nullptr) {
        read();
        return;
    }
    try {
        read();
    } catch (const ArgumentException& e) {
        path.unread->emplace_back(e.what());
    }
}

// Deeper than any record we save; keeps self-nesting records from exhausting the stack on
// hostile text.
inline constexpr int kMaxDepth = 200;

[[noreturn]] void ThrowWrongKind(const Path& path, const Json& value, const char* expected);
[[noreturn]] void ThrowOutOfRange(const Path& path, const Json& value, const char* fieldKind);
[[noreturn]] void ThrowTooDeep(const Path& path);
[[noreturn]] void ThrowTooManyElements(const Path& path, std::size_t count, std::size_t capacity);
[[noreturn]] void ThrowConversion(const Path& path, const char* what);

Json FloatToJson(float value);
Json DoubleToJson(double value);
float ReadFloat(const Json& in, const Path& path);
double ReadDouble(const Json& in, const Path& path);
int64_t ReadSigned(const Json& in, const Path& path, int digits, const char* fieldKind);
uint64_t ReadUnsigned(const Json& in, const Path& path, int digits, const char* fieldKind);

template <class T>
inline constexpr bool kIsStdArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsStdArray<std::array<T, N>> = true;

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class T>
inline constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;

// Dictionaries and sets: never written, as in the engine's record format.
template <class T>
concept Keyed = requires {
    typename T::key_type;
};

template <class T>
concept Sequence = requires(T& c, typename T::value_type&& e) {
    c.begin();
    c.end();
    c.push_back(std::move(e));
};

template <class T>
concept NlohmannConvertible = requires(Json& j, const Json& cj, const T& in, T& out) {
    j = in;
    cj.get_to(out);
};

template <class T>
inline constexpr bool kDependentFalse = false;

template <class T>
const char* IntegerKind() {
    if constexpr (std::is_signed_v<T>) {
        switch (sizeof(T)) {
            case 1:
                return "an 8-bit integer";
            case 2:
                return "a 16-bit integer";
            case 4:
                return "a 32-bit integer";
            default:
                return "a 64-bit integer";
        }
    } else {
        switch (sizeof(T)) {
            case 1:
                return "an unsigned 8-bit integer";
            case 2:
                return "an unsigned 16-bit integer";
            case 4:
                return "an unsigned 32-bit integer";
            default:
                return "an unsigned 64-bit integer";
        }
    }
}

template <Record T>
void WriteRecord(Json& out, const T& value);
template <Record T>
void ReadRecord(const Json& in, T& value, const Path& path, int depth);

template <class T>
void WriteValue(Json& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<int64_t>(value);
        } else {
            out = static_cast<uint64_t>(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatToJson(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out = DoubleToJson(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (Record<T>) {
        WriteRecord(out, value);
    } else if constexpr (kIsOptional<T>) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (kIsSharedPtr<T>) {
        using Pointee = typename T::element_type;
        if (value) {
            WriteValue(out, *value);
        } else {
            WriteValue(out, Pointee{});
        }
    } else if constexpr (kIsStdArray<T> || Sequence<T>) {
        using Element = typename T::value_type;
        out = Json::array();
        auto& array = out.template get_ref<Json::array_t&>();
        array.reserve(std::size(value));
        for (const auto& element : value) {
            array.emplace_back();
            // The cast keeps std::vector<bool>'s proxies on the bool path.
            WriteValue(array.back(), static_cast<const Element&>(element));
        }
    } else if constexpr (NlohmannConvertible<T>) {
        out = value;
    } else {
        static_assert(kDependentFalse<T>, "this field type has no JSON form; list a supported type");
    }
}

template <class T>
void ReadValue(const Json& in, T& value, const Path& path, int depth) {
    if (in.is_null()) {
        // Null means "no value here": the field keeps what it has, except an optional, whose
        // empty state is exactly what null stands for.
        if constexpr (kIsOptional<T>) value.reset();
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) ThrowWrongKind(path, in, "a boolean");
        value = in.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadValue(in, raw, path, depth);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            value = static_cast<T>(ReadSigned(in, path, std::numeric_limits<T>::digits, IntegerKind<T>()));
        } else {
            value = static_cast<T>(ReadUnsigned(in, path, std::numeric_limits<T>::digits, IntegerKind<T>()));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(in, path);
    } else if constexpr (std::is_same_v<T, double>) {
        value = ReadDouble(in, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) ThrowWrongKind(path, in, "a string");
        value = in.template get_ref<const std::string&>();
    } else if constexpr (Record<T>) {
        ReadRecord(in, value, path, depth + 1);
    } else if constexpr (kIsOptional<T>) {
        if (value) {
            ReadValue(in, *value, path, depth + 1);
        } else {
            // Filled only once read, so a member-wise read that fails leaves it empty.
            typename T::value_type fresh{};
            ReadValue(in, fresh, path, depth + 1);
            value = std::move(fresh);
        }
    } else if constexpr (kIsSharedPtr<T>) {
        // A fresh object: the old one may be shared with a live scene object or with the record
        // a failed overwrite must leave untouched.
        using Pointee = typename T::element_type;
        auto fresh = value ? std::make_shared<Pointee>(*value) : std::make_shared<Pointee>();
        ReadValue(in, *fresh, path, depth + 1);
        value = std::move(fresh);
    } else if constexpr (kIsStdArray<T>) {
        if (!in.is_array()) ThrowWrongKind(path, in, "an array");
        if (depth + 1 > kMaxDepth) ThrowTooDeep(path);
        if (in.size() > value.size()) ThrowTooManyElements(path, in.size(), value.size());
        T result{};
        for (std::size_t i = 0; i < in.size(); ++i) {
            Path here{&path, nullptr, i, path.unread};
            // Member-wise, an element that cannot be read keeps its default.
            ReadOrNote(here, [&] { ReadValue(in[i], result[i], here, depth + 1); });
        }
        value = std::move(result);
    } else if constexpr (Sequence<T>) {
        using Element = typename T::value_type;
        if (!in.is_array()) ThrowWrongKind(path, in, "an array");
        if (depth + 1 > kMaxDepth) ThrowTooDeep(path);
        T result{};
        if constexpr (requires { result.reserve(std::size_t{}); }) result.reserve(in.size());
        std::size_t i = 0;
        for (const auto& item : in.template get_ref<const Json::array_t&>()) {
            Path here{&path, nullptr, i++, path.unread};
            // Member-wise, an element that cannot be read at all is left out; a record element
            // is itself read member by member, so it is kept with what it holds.
            ReadOrNote(here, [&] {
                Element element{};
                ReadValue(item, element, here, depth + 1);
                result.push_back(std::move(element));
            });
        }
        value = std::move(result);
    } else if constexpr (NlohmannConvertible<T>) {
        try {
            in.get_to(value);
        } catch (const nlohmann::json::exception& e) {
            ThrowConversion(path, e.what());
        }
    } else {
        static_assert(kDependentFalse<T>, "this field type has no JSON form; list a supported type");
    }
}

template <class T, class Owner, class Member>
void WriteField(Json::object_t& object, const T& record, const Field<Owner, Member>& field) {
    if constexpr (!Keyed<Member>) {
        // Names are unique (checked at compile time), so append without the map's look-up.
        static_cast<Json::object_t::Container&>(object).emplace_back(field.name, Json{});
        WriteValue(object.back().second, record.*field.member);
    }
}

template <class T, class Owner, class Member>
void ReadField(const Json::object_t& object, std::size_t& cursor, T& record,
               const Field<Owner, Member>& field, const Path& path, int depth) {
    if constexpr (!Keyed<Member>) {
        // Our own text has the members in field order, so try the next one before searching.
        const Json* found = nullptr;
        if (cursor < object.size() && (object.begin() + cursor)->first == field.name) {
            found = &(object.begin() + cursor)->second;
            ++cursor;
        } else {
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it->first == field.name) {
                    found = &it->second;
                    cursor = static_cast<std::size_t>(it - object.begin()) + 1;
                    break;
                }
            }
        }
        if (found == nullptr) return;
        Path here{&path, field.name, 0, path.unread};
        ReadOrNote(here, [&] { ReadValue(*found, record.*field.member, here, depth); });
    }
}

template <Record T>
void WriteRecord(Json& out, const T& value) {
    static constexpr auto fields = engine_record_fields(Tag<T>{});
    static_assert(NamesAreUnique(fields), "a record lists the same field name twice");
    out = Json::object();
    auto& object = out.template get_ref<Json::object_t&>();
    object.reserve(std::tuple_size_v<std::remove_const_t<decltype(fields)>>);
    std::apply([&](const auto&... field) { (WriteField(object, value, field), ...); }, fields);
}

template <Record T>
void ReadRecord(const Json& in, T& value, const Path& path, int depth) {
    if (!in.is_object()) ThrowWrongKind(path, in, "an object");
    if (depth > kMaxDepth) ThrowTooDeep(path);
    static constexpr auto fields = engine_record_fields(Tag<T>{});
    const auto& object = in.template get_ref<const Json::object_t&>();
    std::size_t cursor = 0;
    std::apply([&](const auto&... field) { (ReadField(object, cursor, value, field, path, depth), ...); },
               fields);
}

// nlohmann's from_json reads into a fresh object, so no copy is needed there.
template <Record T>
void ReadForNlohmann(const Json& in, T& value) {
    ReadRecord(in, value, Path{}, 0);
}

}  // namespace json_detail

// A type listed with one of the record macros below.
template <class T>
concept JsonRecord = json_detail::Record<T>;

// For a field list written by hand (a field stored under another name than its member's):
//
//     inline constexpr auto engine_record_fields(engine::RecordTag<Seed>) {
//         return std::make_tuple(engine::RecordField("typename", &Seed::typename_),
//                                ENGINE_JSON_FIELD(Seed, type));
//     }
//     ENGINE_JSON_CONVERSIONS(inline, Seed)
template <class T>
using RecordTag = json_detail::Tag<T>;

template <class Owner, class Member>
constexpr json_detail::Field<Owner, Member> RecordField(const char* name, Member Owner::*member) {
    return json_detail::MakeField(name, member);
}

class JsonUtility {
public:
    // How deeply a text we read may nest records and lists.
    static constexpr int kMaxDepth = json_detail::kMaxDepth;

    // The record as JSON text: compact ({"a":1,"b":[1,2]}) or indented by four spaces.
    template <json_detail::Record T>
    static std::string ToJson(const T& record, bool prettyPrint = false) {
        return Dump(ToJsonValue(record), prettyPrint);
    }

    // A new record read from the text; fields the text does not give keep their defaults.
    template <json_detail::Record T>
    static T FromJson(std::string_view text) {
        T record{};
        ReadTop(Parse(text), record);
        return record;
    }

    // Overwrites only the members present in the text; on error the record is left as it was.
    template <json_detail::Record T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        FromJsonValue(Parse(text), record);
    }

    // FromJson that answers false (and the reason, when asked) instead of throwing; the record is
    // replaced only on success.
    template <json_detail::Record T>
    static bool TryFromJson(std::string_view text, T& record, std::string* error = nullptr) {
        try {
            record = FromJson<T>(text);
            return true;
        } catch (const ArgumentException& e) {
            if (error != nullptr) *error = e.what();
            return false;
        }
    }

    // FromJson that reads what can be read. A member that cannot be read (of the wrong kind, out
    // of range, nested too deep) keeps its default and its error, naming the member path as
    // FromJson's would, is added to `unread`; a list element that cannot be read is left out of
    // the list, and nested records are read member by member in the same way. Text that does
    // not parse, or is not an object, is still an ArgumentException. A clean text reads exactly
    // as with FromJson.
    template <json_detail::Record T>
    static T FromJsonMemberwise(std::string_view text, std::vector<std::string>& unread) {
        const nlohmann::ordered_json document = Parse(text);
        RequireObject(document);
        T record{};
        json_detail::ReadRecord(document, record, json_detail::Path{nullptr, nullptr, 0, &unread}, 0);
        return record;
    }

    template <json_detail::Record T>
    static nlohmann::ordered_json ToJsonValue(const T& record) {
        nlohmann::ordered_json out;
        json_detail::WriteRecord(out, record);
        return out;
    }

    // FromJsonOverwrite for a document already parsed.
    template <json_detail::Record T>
    static void FromJsonValue(const nlohmann::ordered_json& value, T& record) {
        T copy = record;
        ReadTop(value, copy);
        record = std::move(copy);
    }

    // Any JSON text to a document; text that does not parse is an ArgumentException carrying
    // the parser's position. Bare Infinity/-Infinity/NaN tokens are read as the texts we write.
    static nlohmann::ordered_json Parse(std::string_view text);
    // Compact or four-space indented text; a string that is not UTF-8 is an ArgumentException.
    static std::string Dump(const nlohmann::ordered_json& value, bool prettyPrint = false);

private:
    static void RequireObject(const nlohmann::ordered_json& value);

    template <class T>
    static void ReadTop(const nlohmann::ordered_json& value, T& record) {
        RequireObject(value);
        json_detail::ReadRecord(value, record, json_detail::Path{}, 0);
    }
};

}  // namespace engine

// --- The record macros -------------------------------------------------------------------------

// Applies a macro to each argument, comma-separated; rescanned enough times for 256 fields.
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, type, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(macro, type, first, ...) \
    macro(type, first) __VA_OPT__(, ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, type, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER

#define ENGINE_JSON_FIELD(type, field) ::engine::json_detail::MakeField(#field, &type::field)

// Templates held to the exact type, so that a derived struct without a list of its own is a
// compile error rather than quietly written as its base.
#define ENGINE_JSON_CONVERSIONS(prefix, Type)                                                               \
    template <class EngineRecord>                                                                           \
    requires std::is_same_v<EngineRecord, Type> prefix void to_json(::nlohmann::ordered_json& json,         \
                                                                    const EngineRecord& value) {            \
        ::engine::json_detail::WriteRecord(json, value);                                                    \
    }                                                                                                       \
    template <class EngineRecord>                                                                           \
    requires std::is_same_v<EngineRecord, Type> prefix void from_json(const ::nlohmann::ordered_json& json, \
                                                                      EngineRecord& value) {                \
        ::engine::json_detail::ReadForNlohmann(json, value);                                                \
    }

#define ENGINE_JSON_RECORD_IMPL(prefix, Type, ...)                                          \
    prefix constexpr auto engine_record_fields(::engine::json_detail::Tag<Type>) {          \
        return std::make_tuple(ENGINE_JSON_FOR_EACH(ENGINE_JSON_FIELD, Type, __VA_ARGS__)); \
    }                                                                                       \
    ENGINE_JSON_CONVERSIONS(prefix, Type)

#define ENGINE_JSON_RECORD_DERIVED_IMPL(prefix, Type, Base, ...)                                            \
    prefix constexpr auto engine_record_fields(::engine::json_detail::Tag<Type>) {                          \
        return std::tuple_cat(engine_record_fields(::engine::json_detail::Tag<Base>{}),                     \
                              std::make_tuple(ENGINE_JSON_FOR_EACH(ENGINE_JSON_FIELD, Type, __VA_ARGS__))); \
    }                                                                                                       \
    ENGINE_JSON_CONVERSIONS(prefix, Type)

// After the struct, in its namespace.
#define ENGINE_RECORD(Type, ...) ENGINE_JSON_RECORD_IMPL(inline, Type, __VA_ARGS__)
#define ENGINE_RECORD_DERIVED(Type, Base, ...) \
    ENGINE_JSON_RECORD_DERIVED_IMPL(inline, Type, Base, __VA_ARGS__)
// Inside the class body, for records whose saved fields are private.
#define ENGINE_RECORD_INTRUSIVE(Type, ...) ENGINE_JSON_RECORD_IMPL(friend, Type, __VA_ARGS__)
#define ENGINE_RECORD_DERIVED_INTRUSIVE(Type, Base, ...) \
    ENGINE_JSON_RECORD_DERIVED_IMPL(friend, Type, Base, __VA_ARGS__)

// The engine's value types, as every saved record writes them.
namespace engine {
ENGINE_RECORD(Color, r, g, b, a)
ENGINE_RECORD(Vector2, x, y)
ENGINE_RECORD(Vector3, x, y, z)
ENGINE_RECORD(Vector2Int, x, y)
ENGINE_RECORD(Vector3Int, x, y, z)
}  // namespace engine

// std::optional with nlohmann code outside records (nlohmann 3.11 has no mapping of its own).
#if NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR < 12
namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const std::optional<T>& value) {
        if (value) {
            json = *value;
        } else {
            json = nullptr;
        }
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
        } else {
            value = json.template get<T>();
        }
    }
};
}  // namespace nlohmann
#endif
