// Seed documents: the shape the server publishes, and near misses of it.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> ConfigFuzzSeeds() {
    return {
        {"published",
         R"({"Notification":{"Title":"公告","Content":"欢迎"},)"
         R"("Action":{"Name":"Action","File":"http://127.0.0.1:8080/bundle/Action","Ver":1,"Crc":305419896},)"
         R"("Table":{"Name":"Table","File":"http://127.0.0.1:8080/bundle/Table","Ver":2,"Crc":4294967295}})"},
        {"wrong_kinds", R"({"Notification":[],"Action":{"Ver":-1,"Crc":4294967296},"Table":"x"})"},
        {"not_an_object", R"([{"Action":{}}])"},
    };
}
