// The action records against Google's protoc: every_member.json sets every member of every record
// to a value of its own; our bytes for it must be protoc's bytes for the same content described by
// action_records.proto, and protoc's bytes must read back to the same record.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/proto/Json.h"
#include "src/combat/data/UnitActionInfo.h"
#include "tests/support/Protoc.h"

namespace {

using game::Data::UnitActionInfo;
const std::string kDir = TUMBLEROO_COMBAT_TEST_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The JSON form of a record in protobuf text format. A polymorphic member's "type" becomes the
// subtype's field inside it; the effect payload's one offset travels as both of its fields.
std::string ToText(const nlohmann::json& object) {
    std::string body;
    for (const auto& [key, value] : object.items()) {
        if (key == "type") continue;
        auto one = [&, key = key](const nlohmann::json& v) {
            if (v.is_object()) return key + " { " + ToText(v) + " } ";
            if (v.is_string()) return key + ": " + Quoted(v.get<std::string>()) + " ";
            if (v.is_boolean()) return key + ": " + (v.get<bool>() ? "true " : "false ");
            if (v.is_number_float()) return fmt::format("{}: {:.9g} ", key, v.get<double>());
            return key + ": " + std::to_string(v.get<long long>()) + " ";
        };
        if (value.is_array())
            for (const auto& element : value) body += one(element);
        else
            body += one(value);
        if (key == "Offset" && object.value("type", "") == "EventPlayEffect") body += "m" + one(value);
    }
    if (object.contains("type")) return object["type"].get<std::string>() + " { " + body + "} ";
    return body;
}

TEST(ActionRecordsInterop, EveryMemberTravelsUnderProtocsNumber) {
    if (tumbleroo::test::ProtocPath().empty()) GTEST_SKIP() << "protoc not found at configure time";
    const std::string source = ReadFile(kDir + "/every_member.json");
    UnitActionInfo info;
    std::string error;
    ASSERT_TRUE(engine::proto::FromJson(source, info, error)) << error;

    const std::string text = ToText(nlohmann::json::parse(source));
    auto theirs =
        tumbleroo::test::RunProtoc("--encode=Data.UnitActionInfo", text, kDir + "/action_records.proto");
    ASSERT_TRUE(theirs.ok) << theirs.error << "\n" << text;
    const std::string ours = engine::proto::Encode(info);
    EXPECT_EQ(tumbleroo::test::Hex(ours), tumbleroo::test::Hex(theirs.output));

    UnitActionInfo back;
    ASSERT_TRUE(engine::proto::Decode(theirs.output, back));
    EXPECT_EQ(engine::proto::ToJson(back), engine::proto::ToJson(info));
}

}  // namespace
