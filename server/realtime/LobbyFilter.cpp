/*
 * Turns the text of a filter into a tree and tests property tables against it. Lex cuts the text
 * into tokens, Parser builds nodes from them by recursive descent, and Eval walks the nodes with
 * three-valued logic, in which a comparison that cannot be made is Unknown rather than false.
 * Parse does the first two steps once; Matches then repeats only the last, and accepts a table
 * only when the result is True.
 */
#include "server/realtime/LobbyFilter.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace tumbleroo::server::realtime {

using engine::net::PropertyTable;
using engine::net::Value;

namespace {

enum class Tok { End, Ident, Int, Str, LParen, RParen, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not };

// text holds a property name or the unquoted content of a string, and number the value of an Int;
// the other kinds use neither. A default token is End.
struct Token {
    Tok kind = Tok::End;
    std::string text;
    int64_t number = 0;
};

// Only a is folded to upper case, so b must be given in capitals.
bool IEquals(std::string_view a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Fills out with the tokens of s and a closing End. On failure it returns false with the reason in
// err, where positions count bytes from 0.
bool Lex(std::string_view s, std::vector<Token>& out, std::string& err) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            std::string_view word = s.substr(i, j - i);
            // Keywords match in any case, so a property named "and", "or" or "not" cannot be used
            // in a filter. Other names keep their case for the lookup.
            if (IEquals(word, "AND"))
                t.kind = Tok::And;
            else if (IEquals(word, "OR"))
                t.kind = Tok::Or;
            else if (IEquals(word, "NOT"))
                t.kind = Tok::Not;
            else {
                t.kind = Tok::Ident;
                t.text = std::string(word);
            }
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Steps over the first digit or the minus sign. A minus not directly followed by a
            // digit never gets here and is refused as an unexpected character.
            size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            // Refuses 12abc and 1.5 as a whole instead of splitting them into a number and
            // something else.
            if (j < s.size() &&
                (std::isalpha(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '.')) {
                err = "malformed number at " + std::to_string(i);
                return false;
            }
            // The value must fit in int64_t: 9223372036854775807 is accepted, one more is out of
            // range.
            auto r = std::from_chars(s.data() + i, s.data() + j, t.number);
            if (r.ec != std::errc() || r.ptr != s.data() + j) {
                err = "number out of range at " + std::to_string(i);
                return false;
            }
            t.kind = Tok::Int;
            i = j;
        } else if (c == '\'') {
            std::string v;
            size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == '\'') {
                    // A doubled quote stands for one quote inside the string: 'it''s' gives it's.
                    // A single quote ends it.
                    if (j + 1 < s.size() && s[j + 1] == '\'') {
                        v.push_back('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                v.push_back(s[j++]);
            }
            if (!closed) {
                err = "unterminated string at " + std::to_string(i);
                return false;
            }
            t.kind = Tok::Str;
            t.text = std::move(v);
            i = j;
        } else {
            // Two-character operators are tried first; otherwise <= would be read as < followed by
            // =. At the last byte substr gives a single character, which matches none of them.
            auto two = s.substr(i, 2);
            if (two == "<>" || two == "!=") {
                t.kind = Tok::Ne;
                i += 2;
            } else if (two == "<=") {
                t.kind = Tok::Le;
                i += 2;
            } else if (two == ">=") {
                t.kind = Tok::Ge;
                i += 2;
            } else {
                switch (c) {
                    case '=':
                        t.kind = Tok::Eq;
                        break;
                    case '<':
                        t.kind = Tok::Lt;
                        break;
                    case '>':
                        t.kind = Tok::Gt;
                        break;
                    case '(':
                        t.kind = Tok::LParen;
                        break;
                    case ')':
                        t.kind = Tok::RParen;
                        break;
                    default:
                        err = std::string("unexpected character '") + c + "' at " + std::to_string(i);
                        return false;
                }
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
    // The End token lets the parser look at the current token without a bounds check.
    out.push_back({});
    return true;
}

enum class Tri { False, True, Unknown };

}  // namespace

// And and Or use both children, Not only a, and Cmp uses op, left and right. True, the default,
// has no operands and stands for an empty filter.
struct LobbyFilter::Node {
    enum class Kind { And, Or, Not, Cmp, True } kind = Kind::True;
    std::unique_ptr<Node> a, b;
    Tok op = Tok::Eq;
    Token left, right;  // operands of a comparison
};

namespace {

using Node = LobbyFilter::Node;

// One method for each level of precedence, loosest first: Or calls And, And calls Unary, Unary
// calls Primary. So x = 1 OR y = 2 AND z = 3 groups as x = 1 OR (y = 2 AND z = 3). A null node
// means failure, with the reason in err.
struct Parser {
    std::vector<Token> toks;
    size_t pos = 0;
    std::string err;
    int depth = 0;

    // pos never passes End: Accept is not called with End, and Primary steps only over operands
    // and comparison operators.
    const Token& Peek() const { return toks[pos]; }
    bool Accept(Tok k) {
        if (Peek().kind != k) return false;
        ++pos;
        return true;
    }
    std::unique_ptr<Node> Fail(const std::string& e) {
        // The first reason is kept, as it is the one nearest to the mistake.
        if (err.empty()) err = e;
        return nullptr;
    }

    std::unique_ptr<Node> Or() {
        auto l = And();
        // Chains group to the left: three terms become (first OR second) OR third. The loop adds
        // no parsing depth, but each link adds a level for Eval to descend, which the limit on the
        // text's length bounds.
        while (l && Accept(Tok::Or)) {
            auto r = And();
            if (!r) return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Or;
            n->a = std::move(l);
            n->b = std::move(r);
            l = std::move(n);
        }
        return l;
    }
    std::unique_ptr<Node> And() {
        auto l = Unary();
        while (l && Accept(Tok::And)) {
            auto r = Unary();
            if (!r) return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::And;
            n->a = std::move(l);
            n->b = std::move(r);
            l = std::move(n);
        }
        return l;
    }
    std::unique_ptr<Node> Unary() {
        // Both ways of nesting, NOT and parentheses, pass through here, so this one counter bounds
        // the recursion. ((x = 1)) reaches depth 3: one for each parenthesis and one for the
        // comparison.
        if (++depth > LobbyFilter::kMaxDepth) return Fail("filter nested too deeply");
        std::unique_ptr<Node> out;
        if (Accept(Tok::Not)) {
            auto inner = Unary();
            // A null inner has already recorded its reason, so null is simply passed on.
            if (inner) {
                out = std::make_unique<Node>();
                out->kind = Node::Kind::Not;
                out->a = std::move(inner);
            }
        } else {
            out = Primary();
        }
        // Given back on leaving, so terms side by side do not add up. Failed parses may skip this,
        // since the parser is not used again.
        --depth;
        return out;
    }
    static bool IsOperand(Tok k) { return k == Tok::Ident || k == Tok::Int || k == Tok::Str; }
    static bool IsCmp(Tok k) {
        return k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Gt || k == Tok::Le || k == Tok::Ge;
    }
    std::unique_ptr<Node> Primary() {
        if (Accept(Tok::LParen)) {
            // Starts again at the loosest level. Parentheses get no node of their own, as the
            // shape of the tree already holds the grouping.
            auto e = Or();
            if (!e) return nullptr;
            if (!Accept(Tok::RParen)) return Fail("missing ')'");
            return e;
        }
        // Either side may be a name or a literal, so 5 < level is valid. A name alone is not a
        // condition; a flag has to be written as open = 1.
        if (!IsOperand(Peek().kind)) return Fail("expected a property name or a value");
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Cmp;
        // Tokens are copied, so the tree does not depend on the parser or the filter text.
        n->left = toks[pos++];
        if (!IsCmp(Peek().kind)) return Fail("expected a comparison");
        n->op = toks[pos++].kind;
        if (!IsOperand(Peek().kind)) return Fail("expected a property name or a value");
        n->right = toks[pos++];
        return n;
    }
};

// A resolved operand: a number, a string, or unknown.
struct Operand {
    enum class Kind { Unknown, Number, Text } kind = Kind::Unknown;
    // One type for booleans, integers and floats, so that they can be compared with one another.
    long double number = 0;
    // Points into the token or the property table, so an Operand must not outlive either.
    std::string_view text;
};

// Literals give their own value and names are looked up in props. Booleans count as 1 and 0. A
// missing property, or one whose type is not handled here, stays Unknown.
Operand Resolve(const Token& t, const PropertyTable& props) {
    Operand o;
    switch (t.kind) {
        case Tok::Int:
            o.kind = Operand::Kind::Number;
            o.number = static_cast<long double>(t.number);
            return o;
        case Tok::Str:
            o.kind = Operand::Kind::Text;
            o.text = t.text;
            return o;
        case Tok::Ident: {
            auto it = props.find(t.text);
            if (it == props.end()) return o;
            const Value& v = it->second;
            if (auto* b = v.Get<bool>()) {
                o.kind = Operand::Kind::Number;
                o.number = *b ? 1 : 0;
            } else if (auto* u = v.Get<uint8_t>()) {
                o.kind = Operand::Kind::Number;
                o.number = *u;
            } else if (auto* i = v.Get<int32_t>()) {
                o.kind = Operand::Kind::Number;
                o.number = *i;
            } else if (auto* l = v.Get<int64_t>()) {
                o.kind = Operand::Kind::Number;
                o.number = static_cast<long double>(*l);
            } else if (auto* f = v.Get<float>()) {
                o.kind = Operand::Kind::Number;
                o.number = *f;
            } else if (auto* s = v.Get<std::string>()) {
                o.kind = Operand::Kind::Text;
                o.text = *s;
            }
            return o;
        }
        default:
            return o;
    }
}

// Text is ordered character by character, with case mattering: '10' < '9' holds, although 10 < 9
// does not.
template <typename T>
bool Compare(Tok op, const T& a, const T& b) {
    switch (op) {
        case Tok::Eq:
            return a == b;
        case Tok::Ne:
            return a != b;
        case Tok::Lt:
            return a < b;
        case Tok::Gt:
            return a > b;
        case Tok::Le:
            return a <= b;
        case Tok::Ge:
            return a >= b;
        default:
            return false;
    }
}

Tri Eval(const Node& n, const PropertyTable& props) {
    switch (n.kind) {
        case Node::Kind::True:
            return Tri::True;
        case Node::Kind::Not: {
            Tri t = Eval(*n.a, props);
            // Unknown stays Unknown, so NOT level = 5 does not match a table that has no level.
            return t == Tri::Unknown ? Tri::Unknown : (t == Tri::True ? Tri::False : Tri::True);
        }
        case Node::Kind::And: {
            Tri a = Eval(*n.a, props), b = Eval(*n.b, props);
            // One False settles it whatever the other side is; True with Unknown stays Unknown.
            if (a == Tri::False || b == Tri::False) return Tri::False;
            return (a == Tri::True && b == Tri::True) ? Tri::True : Tri::Unknown;
        }
        case Node::Kind::Or: {
            Tri a = Eval(*n.a, props), b = Eval(*n.b, props);
            // One True settles it, so x = 1 OR y = 2 matches on x alone when y is missing.
            if (a == Tri::True || b == Tri::True) return Tri::True;
            return (a == Tri::False && b == Tri::False) ? Tri::False : Tri::Unknown;
        }
        case Node::Kind::Cmp: {
            Operand l = Resolve(n.left, props), r = Resolve(n.right, props);
            // Covers an Unknown right side too, since its kind then differs from the left. A
            // number against text is Unknown for every operator: with level at 5, neither level =
            // '5' nor level <> '5' matches.
            if (l.kind == Operand::Kind::Unknown || l.kind != r.kind) return Tri::Unknown;
            bool res = l.kind == Operand::Kind::Number ? Compare(n.op, l.number, r.number)
                                                       : Compare(n.op, l.text, r.text);
            return res ? Tri::True : Tri::False;
        }
    }
    return Tri::Unknown;
}

}  // namespace

LobbyFilter::LobbyFilter(std::unique_ptr<Node> root) : mRoot(std::move(root)) {}
// Defaulted here, where Node is complete, because deleting the tree needs the full type. A
// moved-from filter has no root, so it must be assigned again before Matches is called.
LobbyFilter::LobbyFilter(LobbyFilter&&) noexcept = default;
LobbyFilter& LobbyFilter::operator=(LobbyFilter&&) noexcept = default;
LobbyFilter::~LobbyFilter() = default;

// Returns nullopt on failure, with the reason in error unless error is null.
std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& e) -> std::optional<LobbyFilter> {
        if (error) *error = e;
        return std::nullopt;
    };
    // Checked before lexing, so the length bounds the number of tokens and the size of the tree.
    if (text.size() > kMaxLength) return fail("filter too long");
    Parser p;
    std::string err;
    if (!Lex(text, p.toks, err)) return fail(err);
    // Only End was found: the text is empty or blank, and the default node matches every table.
    if (p.toks.size() == 1) {
        auto n = std::make_unique<Node>();
        return LobbyFilter(std::move(n));
    }
    auto root = p.Or();
    if (!root) return fail(p.err.empty() ? "malformed filter" : p.err);
    // Or stops at the first token it cannot use, so x = 1 y = 2 would otherwise pass with its
    // second half ignored.
    if (p.Peek().kind != Tok::End) return fail("unexpected text after the filter");
    return LobbyFilter(std::move(root));
}

bool LobbyFilter::Matches(const PropertyTable& props) const {
    // Unknown counts as no match, just as False does.
    return Eval(*mRoot, props) == Tri::True;
}

}  // namespace tumbleroo::server::realtime
