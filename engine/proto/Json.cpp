// The JSON node API of engine/proto/Json.h over nlohmann::ordered_json (member order is kept, so a
// written record reads in field order and maps keep their walk order).
#include "engine/proto/Json.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::proto {

using Node = nlohmann::ordered_json;

namespace {

// Value keeps its node as a const void* so that the header need not name nlohmann types; this is
// the one place where the pointer gets its real type back. It is called after mNode has been
// checked for null.
const Node* AsNode(const void* p) {
    return static_cast<const Node*>(p);
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four characters, and a tail of one or two bytes is filled up with '='.
// For example "Ma" (0x4D 0x61) makes v = 0x4D6100, whose six-bit groups are 19, 22 and 4, giving
// "TWE=".
std::string EncodeBase64(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The cast to uint8_t comes first because char may be signed: a byte such as 0xFF would
        // otherwise widen to all ones and spoil the other bits of v.
        std::uint32_t v = (std::uint32_t(std::uint8_t(in[i])) << 16) |
                          (std::uint32_t(std::uint8_t(in[i + 1])) << 8) | std::uint8_t(in[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i < in.size()) {
        std::uint32_t v = std::uint32_t(std::uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) v |= std::uint32_t(std::uint8_t(in[i + 1])) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Reverses EncodeBase64 and refuses whitespace, missing padding and foreign characters. "TWE="
// gives v = 0x4D6100 with pad 1, so two bytes come out. Empty text decodes to empty bytes. After a
// failure inside the loop, out holds the groups decoded so far.
bool DecodeBase64(std::string_view in, std::string& out) {
    if (in.size() % 4 != 0) return false;
    out.clear();
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    for (std::size_t i = 0; i < in.size(); i += 4) {
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = in[i + k];
            int d;
            // Padding counts only in the last two places of the final group; an '=' elsewhere goes
            // to value(), which returns -1 for it.
            if (c == '=' && i + 4 == in.size() && k >= 2) {
                ++pad;
                d = 0;
            } else {
                // Once padding has begun no data character may follow, so "AB=C" is refused.
                if (pad != 0) return false;
                d = value(c);
                if (d < 0) return false;
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

}  // namespace

namespace json {

struct Writer::Impl {
    Node Root;
    // The open containers, outermost first, as pointers into Root. They stay valid because a
    // container gets a new child only while it is on top: growing its storage can move closed
    // siblings, but no node that is still on the stack.
    std::vector<Node*> Stack;
    std::string PendingKey;
    bool Started = false;

    // The slot the next value goes into.
    Node& Slot() {
        if (Stack.empty()) {
            Started = true;
            return Root;
        }
        // An array gets a fresh null element for the caller to overwrite. In an object the pending
        // key selects the member, so writing the same key twice replaces the first value and keeps
        // its position.
        Node& top = *Stack.back();
        if (top.is_array()) {
            top.push_back(nullptr);
            return top.back();
        }
        return top[PendingKey];
    }
};

Writer::Writer() : mImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr must see the complete Impl to destroy it.
Writer::~Writer() = default;

void Writer::BeginObject() {
    Node& slot = mImpl->Slot();
    // The slot must become an object before it goes on the stack, since Slot() tells arrays from
    // objects by the node's own type.
    slot = Node::object();
    mImpl->Stack.push_back(&slot);
}
void Writer::EndObject() {
    mImpl->Stack.pop_back();
}
void Writer::BeginArray() {
    Node& slot = mImpl->Slot();
    slot = Node::array();
    mImpl->Stack.push_back(&slot);
}
void Writer::EndArray() {
    mImpl->Stack.pop_back();
}
void Writer::Key(std::string_view key) {
    mImpl->PendingKey.assign(key.data(), key.size());
}
void Writer::Int(std::int64_t v) {
    mImpl->Slot() = v;
}
void Writer::UInt(std::uint64_t v) {
    mImpl->Slot() = v;
}
void Writer::Float(float v) {
    if (!std::isfinite(v)) {
        mImpl->Slot() = nullptr;  // JSON has no NaN or infinity
        return;
    }
    // The shortest decimal of the float, read as a double: 0.3f is written "0.3", not 0.30000001192...
    char buffer[64];
    // to_chars writes no terminator, so res.ptr is what marks the end of the digits for
    // from_chars.
    auto res = std::to_chars(buffer, buffer + sizeof buffer, v);
    double d = 0;
    std::from_chars(buffer, res.ptr, d);
    mImpl->Slot() = d;
}
void Writer::Double(double v) {
    if (!std::isfinite(v)) {
        mImpl->Slot() = nullptr;
        return;
    }
    mImpl->Slot() = v;
}
void Writer::Bool(bool v) {
    mImpl->Slot() = v;
}
void Writer::String(std::string_view v) {
    mImpl->Slot() = std::string(v);
}
void Writer::Bytes(std::string_view v) {
    mImpl->Slot() = EncodeBase64(v);
}
void Writer::Null() {
    mImpl->Slot() = nullptr;
}
// A negative indent puts the whole document on one line; zero or more breaks lines and indents by
// that many spaces per level.
std::string Writer::Dump(int indent) const {
    // Invalid UTF-8 in a string member is replaced rather than failing the whole dump.
    return mImpl->Root.dump(indent, ' ', false, Node::error_handler_t::replace);
}

// False for a Value without a node, so an absent member is not mistaken for an explicit null.
bool Value::IsNull() const {
    return mNode != nullptr && AsNode(mNode)->is_null();
}
bool Value::IsObject() const {
    return mNode != nullptr && AsNode(mNode)->is_object();
}
bool Value::IsArray() const {
    return mNode != nullptr && AsNode(mNode)->is_array();
}

bool Value::GetInt(std::int64_t& out) const {
    if (mNode == nullptr) return false;
    const Node& n = *AsNode(mNode);
    // The unsigned case must be tested first, because is_number_integer() is also true for
    // unsigned nodes. Without the range check 9223372036854775808 would come out negative. A
    // number written as 1.0 is a float node and fails both tests.
    if (n.is_number_unsigned()) {
        auto u = n.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (n.is_number_integer()) {
        out = n.get<std::int64_t>();
        return true;
    }
    return false;
}
bool Value::GetUInt(std::uint64_t& out) const {
    if (mNode == nullptr) return false;
    const Node& n = *AsNode(mNode);
    if (n.is_number_unsigned()) {
        out = n.get<std::uint64_t>();
        return true;
    }
    if (n.is_number_integer()) {
        auto i = n.get<std::int64_t>();
        // Refused rather than converted: -1 would turn into 18446744073709551615.
        if (i < 0) return false;
        out = static_cast<std::uint64_t>(i);
        return true;
    }
    return false;
}
bool Value::GetDouble(double& out) const {
    if (mNode == nullptr || !AsNode(mNode)->is_number()) return false;
    // Integer nodes are converted too; beyond 2^53 a double cannot hold every integer, so large
    // ones may be rounded.
    out = AsNode(mNode)->get<double>();
    return true;
}
bool Value::GetBool(bool& out) const {
    if (mNode == nullptr || !AsNode(mNode)->is_boolean()) return false;
    out = AsNode(mNode)->get<bool>();
    return true;
}
bool Value::GetString(std::string_view& out) const {
    if (mNode == nullptr || !AsNode(mNode)->is_string()) return false;
    // The view points into the node's own string, so a caller that keeps the text must copy it.
    out = AsNode(mNode)->get_ref<const std::string&>();
    return true;
}
bool Value::GetBytes(std::string& out) const {
    std::string_view text;
    if (!GetString(text)) return false;
    return DecodeBase64(text, out);
}
std::size_t Value::Size() const {
    if (mNode == nullptr) return 0;
    const Node& n = *AsNode(mNode);
    // A scalar or string node counts as 0 here, whereas nlohmann's size() reports 1 for it.
    return n.is_array() || n.is_object() ? n.size() : 0;
}
Value Value::At(std::size_t i) const {
    if (!IsArray() || i >= Size()) return Value{};
    return Value{&(*AsNode(mNode))[i]};
}
std::string_view Value::KeyAt(std::size_t i) const {
    if (!IsObject() || i >= Size()) return {};
    const auto& object = AsNode(mNode)->get_ref<const Node::object_t&>();
    // The object type of ordered_json is a vector of pairs, which is why an iterator can be moved
    // by i in one step and why the index follows document order.
    return (object.begin() + static_cast<std::ptrdiff_t>(i))->first;
}
Value Value::ValueAt(std::size_t i) const {
    if (!IsObject() || i >= Size()) return Value{};
    const auto& object = AsNode(mNode)->get_ref<const Node::object_t&>();
    return Value{&(object.begin() + static_cast<std::ptrdiff_t>(i))->second};
}
Value Value::Find(std::string_view key) const {
    if (!IsObject()) return Value{};
    const Node& n = *AsNode(mNode);
    // The lookup compares the members one after another, so its cost grows with the size of the
    // object.
    auto it = n.find(std::string(key));
    return it == n.end() ? Value{} : Value{&*it};
}

struct Document::Impl {
    Node Root;
};

Document::Document() : mImpl(std::make_unique<Impl>()) {}
Document::~Document() = default;

// The whole text must be one JSON value. On a syntax error the exception leaves before the
// assignment, so the previous tree stays. On success the old tree is replaced, and Values taken
// from it must no longer be used.
bool Document::Parse(std::string_view text, std::string& error) {
    try {
        mImpl->Root = Node::parse(text.begin(), text.end());
        return true;
    } catch (const Node::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
}

Value Document::Root() const {
    // Before a successful Parse this is a null node, so the Value is Valid() and IsNull().
    return Value{&mImpl->Root};
}

}  // namespace json

namespace detail {

// The result is false in every case, so a reader can report and fail in one statement: return
// JsonError(...). With an empty path, as at the outermost record, the message has no "path: "
// prefix.
bool JsonError(std::string& error, const std::string& path, std::string_view what) {
    error = path.empty() ? std::string(what) : path + ": " + std::string(what);
    return false;
}

std::string JsonKeyText(std::int64_t key) {
    return std::to_string(key);
}

// The whole text must be used up: "12" and "-5" pass, while "12x" stops at the x and fails. Empty
// text, a leading '+' or space, and values outside 64 bits are refused as well. The caller must
// use out only on success.
bool ParseJsonKey(std::string_view text, std::int64_t& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc{} && res.ptr == text.data() + text.size();
}

}  // namespace detail
}  // namespace engine::proto
