// The built-in seeds: filters that between them use every rule of the grammar (each comparison,
// AND, OR, NOT, parentheses, numbers, quoted strings with a doubled quote, keywords in any case,
// blanks) and the malformed forms the parser must refuse.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> LobbyFilterFuzzSeeds() {
    const std::string filters[] = {
        "",
        "   ",
        "C0 = 2 AND C2 = 0",
        "C0 = 3 AND C2 = 0 AND C4 = 1",
        "C0 = 1 AND C1 > 1699999000",
        "C3 = '12345'",
        "C3 = 'it''s'",
        "C0 <> 2 or C0 != 3",
        "NOT (C0 < 1) AND NOT NOT C1 >= -5",
        "((C0 <= 3)) Or (C2 > 0 aNd C4 = C4)",
        "2 = C0",
        "C0 = 99999999999999999999",
        "C0 = 'a' AND 'b' = C3",
        "C0 =",
        "C0 = 2 AND",
        "(C0 = 2",
        "C0 = 2)",
        "C0 == 2",
        "C0 = 'open",
        "C0 = 2; DROP TABLE rooms",
        "C0 = 2 -- comment",
        std::string(40, '(') + "C0 = 1" + std::string(40, ')'),
    };
    std::vector<std::pair<std::string, std::string>> out;
    int i = 0;
    for (const auto& f : filters) out.emplace_back("filter_" + std::to_string(i++), f);
    return out;
}
