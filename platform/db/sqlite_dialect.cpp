#include "platform/db/sqlite_dialect.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/db/date_text.h"
#include "platform/db/lru_cache.h"
#include "platform/db/value_text.h"
#include "platform/error.h"

namespace Db {
namespace {

// ---------------------------------------------------------------------------
// Tokens

enum class T : quint8 {
    Word,    // identifier or keyword, also @names and @@names
    Quoted,  // [name] or "name"
    String,  // '..' or N'..'
    Number,
    Op,  // operators: = <> + - * / % || ...
    LParen,
    RParen,
    Comma,
    Semi,
    Dot,
    Raw,  // anything else (an unclosed literal, a stray character): copied as it stands
};

// A token of the source text: a view into it.
struct RawTok {
    T type;
    bool space;    // whitespace or a comment stood before it
    bool nprefix;  // N'..'
    bool escaped;  // a string literal with a doubled apostrophe inside
    bool prefix;   // a LIKE pattern that begins with a plain prefix (likePrefixLength)
    qsizetype pos;
    qsizetype len;
};

bool isOperatorChar(char16_t u) {
    switch (u) {
        case '=':
        case '<':
        case '>':
        case '!':
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '|':
        case '&':
        case '^':
        case '~':
            return true;
        default:
            return false;
    }
}

// Classes of the ASCII characters, for the tokenizer's inner loops.
enum : quint8 { kBlank = 1, kIdentStart = 2, kIdentPart = 4, kDigit = 8 };

struct AsciiClasses {
    quint8 c[128] = {};
    constexpr AsciiClasses() {
        for (int k = '\t'; k <= '\r'; ++k) c[k] = kBlank;
        c[int(' ')] = kBlank;
        for (int k = 'a'; k <= 'z'; ++k) c[k] = kIdentStart | kIdentPart;
        for (int k = 'A'; k <= 'Z'; ++k) c[k] = kIdentStart | kIdentPart;
        for (int k : {'_', '@', '#'}) c[k] = kIdentStart | kIdentPart;
        for (int k = '0'; k <= '9'; ++k) c[k] = kIdentPart | kDigit;
        c[int('$')] = kIdentPart;
    }
};
constexpr AsciiClasses kAscii;

inline bool blankAt(char16_t u) { return u < 128 ? (kAscii.c[u] & kBlank) != 0 : QChar(u).isSpace(); }
inline bool identStartAt(char16_t u) { return u < 128 ? (kAscii.c[u] & kIdentStart) != 0 : QChar(u).isLetter(); }
inline bool identPartAt(char16_t u) { return u < 128 ? (kAscii.c[u] & kIdentPart) != 0 : QChar(u).isLetterOrNumber(); }
inline bool digitAt(char16_t u) { return u >= '0' && u <= '9'; }

// Length of a quoted run starting at i with the quote character `close` (or
// its opening), where a doubled closing character stands for itself; -1 when
// it is not closed. `doubled` tells whether one stood inside.
qsizetype quotedLength(const char16_t* p, qsizetype n, qsizetype i, char16_t close, bool* doubled) {
    *doubled = false;
    for (qsizetype j = i + 1; j < n; ++j) {
        if (p[j] != close) continue;
        if (j + 1 < n && p[j + 1] == close) {
            *doubled = true;
            ++j;
            continue;
        }
        return j + 1 - i;
    }
    return -1;
}

// A minus sign directly before a number is part of the literal where no
// operand stands before it (after "(", ",", an operator or at the start), so
// that -4 and 4 give one shape.
bool signStartsNumber(bool first, T before) {
    return first || before == T::LParen || before == T::Comma || before == T::Op;
}

// The characters of a shape that stand for a string literal, a number
// literal, a LIKE pattern with a plain prefix, and the next character taken
// as written.
constexpr char16_t kKeyString = 1;
constexpr char16_t kKeyNumber = 2;
constexpr char16_t kKeyPrefix = 3;
constexpr char16_t kKeyEscape = 4;

// Characters a LIKE pattern's prefix may hold for the prefix to bound an
// index range: each is its own base letter in the collations' order and so is
// the character after it (after folding a letter to lower case), and none is
// a wildcard. Anything else ends the prefix; a pattern that begins with
// anything else gets no range.
inline bool likePrefixChar(char16_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '-' ||
           u == '.' || u == '/';
}

// Length of the plain prefix of a LIKE pattern (see likePrefixChar).
qsizetype likePrefixLength(QStringView pattern) {
    qsizetype n = 0;
    while (n < pattern.size() && likePrefixChar(pattern[n].unicode())) ++n;
    return n;
}

// The tokens of a text, and its shape: its tokens with the literals taken
// out (a string becomes kKeyString, a number kKeyNumber) and runs of whitespace and comments
// reduced to one blank. Both come from one pass over the text, which every
// statement run makes. With `kLiteralsOnly` only the literal tokens are
// kept: all a statement of a known shape needs.
// Both live on the stack for a statement of usual size: every run makes one.
template <bool kLiteralsOnly>
struct Scan {
    std::conditional_t<kLiteralsOnly, QVarLengthArray<RawTok, 32>, std::vector<RawTok>> toks;
    QVarLengthArray<char16_t, 1024> key;
    // The key as a QString over the buffer, for looking it up.
    QString keyText() const { return QString::fromRawData(reinterpret_cast<const QChar*>(key.data()), key.size()); }
};

// Writes a shape's characters. A statement is most often run again with the
// shape of the one before: the characters are first only compared with that
// shape's, and written out (from where they part) only when they differ, so
// a repeated shape is known at the end of the one pass over its text,
// without writing, hashing or comparing its key again.
class KeyWriter {
public:
    using Buffer = QVarLengthArray<char16_t, 1024>;
    KeyWriter(Buffer& buffer, QStringView expected)
        : buffer_(buffer), out_(buffer.data()), from_(expected.utf16()), at_(from_), end_(from_ + expected.size()) {}

    void put(char16_t c) {
        if (at_) {
            if (at_ != end_ && *at_ == c) {
                ++at_;
                return;
            }
            diverge();
        }
        *out_++ = c;
    }
    // A run of characters of which none needs an escape.
    void putRun(const char16_t* run, qsizetype len) {
        if (at_) {
            if (end_ - at_ >= len && std::equal(run, run + len, at_)) {
                at_ += len;
                return;
            }
            diverge();
        }
        out_ = std::copy(run, run + len, out_);
    }
    // Room for an escape besides one character for each of the `left`
    // characters of the text still to read (none gives more than one).
    void makeRoom(qsizetype left) {
        const qsizetype used = out_ - buffer_.data();
        const qsizetype needed = used + (at_ ? at_ - from_ : 0) + left + 2;
        if (needed > buffer_.size()) buffer_.resize(std::max(needed, 2 * buffer_.size()));
        out_ = buffer_.data() + used;
    }
    // The text had the expected shape, whole.
    bool matched() const { return at_ && at_ == end_; }
    // The length of the key written (when it did not match).
    qsizetype finish() {
        if (at_) diverge();
        return out_ - buffer_.data();
    }

private:
    void diverge() {
        out_ = std::copy(from_, at_, out_);
        at_ = nullptr;
    }
    Buffer& buffer_;
    char16_t* out_;
    const char16_t* from_;
    const char16_t* at_;  // null once the text left the expected shape
    const char16_t* end_;
};

// Length of the number literal at i (a sign, digits, a point, an exponent).
qsizetype numberLength(const char16_t* p, qsizetype n, qsizetype i) {
    qsizetype j = (p[i] == u'-') ? i + 1 : i;
    while (j < n && digitAt(p[j])) ++j;
    if (j < n && p[j] == u'.') {
        ++j;
        while (j < n && digitAt(p[j])) ++j;
    }
    if (j + 1 < n && (p[j] == u'e' || p[j] == u'E') &&
        (digitAt(p[j + 1]) || ((p[j + 1] == u'+' || p[j + 1] == u'-') && j + 2 < n && digitAt(p[j + 2])))) {
        j += 2;
        while (j < n && digitAt(p[j])) ++j;
    }
    return j - i;
}

// Tokenizes s into scan. True when its shape is `expected`: scan.key is then
// left unwritten.
template <bool kLiteralsOnly>
bool tokenize(QStringView s, Scan<kLiteralsOnly>& scan, QStringView expected = {}) {
    auto& out = scan.toks;
    if constexpr (!kLiteralsOnly) out.reserve(size_t(s.size() / 4 + 8));
    const qsizetype n = s.size();
    const char16_t* p = s.utf16();
    // A literal becomes one marker character, a run of blanks and comments
    // one blank; a marker character written in the text itself is escaped,
    // so no text can pass for another shape. The key is no longer than the
    // text but for those escapes.
    scan.key.resize(n + 2);
    KeyWriter key(scan.key, expected);
    qsizetype i = 0;
    bool space = false;
    bool first = true;  // no token yet
    T lastType = T::Raw;
    bool afterLike = false;  // the token before is the word LIKE
    while (i < n) {
        const char16_t u = p[i];
        if (blankAt(u)) {
            space = true;
            ++i;
            continue;
        }
        const bool nString = (u == 'N' || u == 'n') && i + 1 < n && p[i + 1] == u'\'';
        RawTok t{T::Raw, space, false, false, false, i, 1};
        if (!nString && identStartAt(u)) {
            // Words are most of a statement's tokens: tried first.
            qsizetype j = i + 1;
            while (j < n && identPartAt(p[j])) ++j;
            t.type = T::Word;
            t.len = j - i;
        } else {
            switch (u) {
                case '-':
                    if (i + 1 < n && p[i + 1] == u'-') {
                        while (i < n && p[i] != u'\n' && p[i] != u'\r') ++i;
                        space = true;
                        continue;
                    }
                    if (i + 1 < n && (digitAt(p[i + 1]) || p[i + 1] == u'.') && signStartsNumber(first, lastType)) {
                        t.type = T::Number;
                        t.len = numberLength(p, n, i);
                    } else {
                        t.type = T::Op;
                    }
                    break;
                case '/':
                    if (i + 1 < n && p[i + 1] == u'*') {
                        int depth = 0;
                        while (i < n) {
                            if (p[i] == u'/' && i + 1 < n && p[i + 1] == u'*') {
                                ++depth;
                                i += 2;
                            } else if (p[i] == u'*' && i + 1 < n && p[i + 1] == u'/') {
                                i += 2;
                                if (--depth == 0) break;
                            } else {
                                ++i;
                            }
                        }
                        space = true;
                        continue;
                    }
                    t.type = T::Op;
                    break;
                case '[':
                case '"': {
                    bool doubled = false;
                    const qsizetype len = quotedLength(p, n, i, u == '[' ? u']' : u'"', &doubled);
                    if (len < 0) {
                        t.len = n - i;
                    } else {
                        t.type = T::Quoted;
                        t.len = len;
                    }
                    break;
                }
                case '0':
                    if (i + 2 < n && (p[i + 1] == u'x' || p[i + 1] == u'X')) {
                        qsizetype j = i + 2;
                        while (j < n && isxdigit(p[j] < 128 ? int(p[j]) : 0)) ++j;
                        t.len = j - i;  // a binary constant stays as written
                        break;
                    }
                    [[fallthrough]];
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9':
                    t.type = T::Number;
                    t.len = numberLength(p, n, i);
                    break;
                case '.':
                    if (i + 1 < n && digitAt(p[i + 1])) {
                        t.type = T::Number;
                        t.len = numberLength(p, n, i);
                    } else {
                        t.type = T::Dot;
                    }
                    break;
                case '(':
                    t.type = T::LParen;
                    break;
                case ')':
                    t.type = T::RParen;
                    break;
                case ',':
                    t.type = T::Comma;
                    break;
                case ';':
                    t.type = T::Semi;
                    break;
                default:
                    if (u == '\'' || nString) {
                        const qsizetype start = (u == '\'') ? i : i + 1;
                        const qsizetype len = quotedLength(p, n, start, u'\'', &t.escaped);
                        t.nprefix = nString;
                        if (len < 0) {
                            t.len = n - i;  // unclosed: the engine reports it
                            t.escaped = false;
                        } else {
                            t.type = T::String;
                            t.len = start - i + len;
                            // A pattern's prefix may bound a range: a shape of its own.
                            t.prefix = afterLike && len > 2 && likePrefixChar(p[start + 1]);
                        }
                    } else if (isOperatorChar(u)) {
                        t.type = T::Op;
                    }
                    break;
            }
            if (t.type == T::Op && t.len == 1 && i + 1 < n) {
                const QStringView two = s.mid(i, 2);
                if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"!<" || two == u"!>" ||
                    two == u"||" || two == u"==")
                    t.len = 2;
            }
        }
        if (space) key.put(u' ');
        space = false;
        if (t.type == T::String) {
            key.put(t.prefix ? kKeyPrefix : kKeyString);
        } else if (t.type == T::Number) {
            key.put(kKeyNumber);
        } else if (t.type != T::Quoted && t.type != T::Raw) {
            // Words, operators and punctuation hold no character that needs an escape.
            key.putRun(p + i, t.len);
        } else {
            for (qsizetype k = 0; k < t.len; ++k) {
                if (p[i + k] <= kKeyEscape) {
                    key.makeRoom(n - i - k);
                    key.put(kKeyEscape);
                }
                key.put(p[i + k]);
            }
        }
        if (!kLiteralsOnly || t.type == T::String || t.type == T::Number) out.push_back(t);
        first = false;
        lastType = t.type;
        afterLike = t.type == T::Word && t.len == 4 && s.mid(i, 4).compare(u"LIKE", Qt::CaseInsensitive) == 0;
        i += t.len;
    }
    if (key.matched()) {
        scan.key.clear();
        return true;
    }
    scan.key.resize(key.finish());
    return false;
}

// The text of a string literal token: without its quotes and N prefix, with
// its doubled apostrophes read as one. With `borrow` a text that needs no
// change refers to the characters of `s` instead of copying them.
QString stringValue(QStringView s, const RawTok& t, bool borrow) {
    const qsizetype skip = t.nprefix ? 2 : 1;
    const QStringView inner = s.mid(t.pos + skip, t.len - skip - 1);
    if (!t.escaped)
        return borrow && !inner.isEmpty() ? QString::fromRawData(inner.data(), inner.size()) : inner.toString();
    // Inside a closed literal every apostrophe comes doubled.
    QString v(inner.size(), Qt::Uninitialized);
    QChar* out = v.data();
    for (qsizetype k = 0; k < inner.size(); ++k) {
        *out++ = inner[k];
        if (inner[k] == u'\'') ++k;
    }
    v.truncate(out - v.constData());
    return v;
}

// The value of a literal token.
QVariant literalValue(QStringView s, const RawTok& t, bool borrow) {
    if (t.type == T::String) return stringValue(s, t, borrow);
    return numberLiteralValue(s.mid(t.pos, t.len));
}

// ---------------------------------------------------------------------------
// Rewriting (done once per shape)

// A value worked out from a LIKE pattern when the statement runs: the
// bounds of the range its plain prefix gives.
enum class Bound : quint8 { None, Low, High };

struct Tok {
    T type = T::Word;
    QString text;  // as written (words may be renamed)
    QString up;    // the name in upper case (words and quoted names)
    bool space = true;
    int lit = -1;               // literal: its index among the batch's literals
    bool date = false;          // literal in a date context
    bool keepInline = false;    // number written into the text (ORDER BY 1)
    bool prefix = false;        // LIKE pattern with a plain prefix
    Bound bound = Bound::None;  // a bound of the range of pattern `lit`, not the literal itself
};
using Toks = std::vector<Tok>;

Tok word(const QString& text, bool space = true) {
    Tok t;
    t.type = T::Word;
    t.text = text;
    t.up = text.toUpper();
    t.space = space;
    return t;
}

Tok punct(T type, const QString& text, bool space = false) {
    Tok t;
    t.type = type;
    t.text = text;
    t.space = space;
    return t;
}

const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        QStringLiteral("SELECT"),      QStringLiteral("FROM"),    QStringLiteral("WHERE"),
        QStringLiteral("AND"),         QStringLiteral("OR"),      QStringLiteral("NOT"),
        QStringLiteral("IN"),          QStringLiteral("IS"),      QStringLiteral("NULL"),
        QStringLiteral("LIKE"),        QStringLiteral("BETWEEN"), QStringLiteral("EXISTS"),
        QStringLiteral("ON"),          QStringLiteral("JOIN"),    QStringLiteral("INNER"),
        QStringLiteral("LEFT"),        QStringLiteral("RIGHT"),   QStringLiteral("OUTER"),
        QStringLiteral("FULL"),        QStringLiteral("CROSS"),   QStringLiteral("AS"),
        QStringLiteral("ORDER"),       QStringLiteral("GROUP"),   QStringLiteral("BY"),
        QStringLiteral("HAVING"),      QStringLiteral("UNION"),   QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"),    QStringLiteral("TOP"),     QStringLiteral("INSERT"),
        QStringLiteral("INTO"),        QStringLiteral("VALUES"),  QStringLiteral("UPDATE"),
        QStringLiteral("SET"),         QStringLiteral("DELETE"),  QStringLiteral("CASE"),
        QStringLiteral("WHEN"),        QStringLiteral("THEN"),    QStringLiteral("ELSE"),
        QStringLiteral("END"),         QStringLiteral("ASC"),     QStringLiteral("DESC"),
        QStringLiteral("COLLATE"),     QStringLiteral("WITH"),    QStringLiteral("IF"),
        QStringLiteral("BEGIN"),       QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
        QStringLiteral("TRANSACTION"), QStringLiteral("TRAN"),    QStringLiteral("LIMIT"),
        QStringLiteral("ESCAPE"),      QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"),
    };
    return k;
}

bool isName(const Tok& t) { return t.type == T::Word || t.type == T::Quoted; }

// A name that is not a keyword: a column, table or alias.
bool isIdent(const Tok& t) { return t.type == T::Quoted || (t.type == T::Word && !keywords().contains(t.up)); }

bool isW(const Toks& v, qsizetype i, const char16_t* up) {
    return i >= 0 && i < qsizetype(v.size()) && v[size_t(i)].type == T::Word && v[size_t(i)].up == QStringView(up);
}

bool isOp(const Toks& v, qsizetype i, const char16_t* op) {
    return i >= 0 && i < qsizetype(v.size()) && v[size_t(i)].type == T::Op && v[size_t(i)].text == QStringView(op);
}

bool isType(const Toks& v, qsizetype i, T type) {
    return i >= 0 && i < qsizetype(v.size()) && v[size_t(i)].type == type;
}

qsizetype count(const Toks& v) { return qsizetype(v.size()); }

// The matching parenthesis; -1 when unbalanced.
qsizetype matchForward(const Toks& v, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < count(v); ++i) {
        if (v[size_t(i)].type == T::LParen)
            ++depth;
        else if (v[size_t(i)].type == T::RParen && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchBackward(const Toks& v, qsizetype close) {
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (v[size_t(i)].type == T::RParen)
            ++depth;
        else if (v[size_t(i)].type == T::LParen && --depth == 0)
            return i;
    }
    return -1;
}

void replaceRange(Toks& v, qsizetype from, qsizetype to, Toks with) {
    v.erase(v.begin() + from, v.begin() + to);
    v.insert(v.begin() + from, std::make_move_iterator(with.begin()), std::make_move_iterator(with.end()));
}

Toks slice(const Toks& v, qsizetype from, qsizetype to) { return Toks(v.begin() + from, v.begin() + to); }

void append(Toks& to, const Toks& from, bool firstSpace) {
    const size_t at = to.size();
    to.insert(to.end(), from.begin(), from.end());
    if (at < to.size()) to[at].space = firstSpace;
}

// Names: @ADMIN_x -> admin.x; dbo. dropped.
void rewriteNames(Toks& v) {
    for (qsizetype i = 0; i < count(v); ++i) {
        Tok& t = v[size_t(i)];
        if (t.type == T::Word && t.up.size() > 7 && t.up.startsWith(u"@ADMIN_")) {
            const QString rest = t.text.mid(7);
            t.text = QStringLiteral("admin");
            t.up = QStringLiteral("ADMIN");
            v.insert(v.begin() + i + 1, {punct(T::Dot, QStringLiteral(".")), word(rest, false)});
        }
    }
    for (qsizetype i = 0; i + 1 < count(v); ++i) {
        if (isName(v[size_t(i)]) && v[size_t(i)].up == u"DBO" && v[size_t(i + 1)].type == T::Dot) {
            qsizetype from = i;
            if (i >= 2 && v[size_t(i - 1)].type == T::Dot && isName(v[size_t(i - 2)])) from = i - 2;
            const bool space = v[size_t(from)].space;
            v.erase(v.begin() + from, v.begin() + i + 2);
            if (from < count(v)) v[size_t(from)].space = space;
            i = from - 1;
        } else if (isName(v[size_t(i)]) && isType(v, i + 1, T::Dot) && isType(v, i + 2, T::Dot) && i + 3 < count(v) &&
                   isName(v[size_t(i + 3)])) {
            // db..t
            const bool space = v[size_t(i)].space;
            v.erase(v.begin() + i, v.begin() + i + 3);
            v[size_t(i)].space = space;
            i -= 1;
        }
    }
}

// Table hints: WITH (NOLOCK), and (NOLOCK) right after a table name.
void dropTableHints(Toks& v) {
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"),       QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("ROWLOCK"),      QStringLiteral("PAGLOCK"),         QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"),     QStringLiteral("UPDLOCK"),         QStringLiteral("HOLDLOCK"),
        QStringLiteral("XLOCK"),        QStringLiteral("NOWAIT"),          QStringLiteral("READPAST"),
        QStringLiteral("SERIALIZABLE"), QStringLiteral("REPEATABLEREAD"),  QStringLiteral("FASTFIRSTROW"),
    };
    auto hintList = [&](qsizetype open, qsizetype close) {
        if (close - open < 2) return false;
        for (qsizetype k = open + 1; k < close; ++k) {
            const Tok& t = v[size_t(k)];
            const bool expectWord = ((k - open) % 2) == 1;
            if (expectWord ? !(t.type == T::Word && hints.contains(t.up)) : t.type != T::Comma) return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < count(v); ++i) {
        qsizetype from = -1;
        qsizetype open = -1;
        if (isW(v, i, u"WITH") && isType(v, i + 1, T::LParen)) {
            from = i;
            open = i + 1;
        } else if (v[size_t(i)].type == T::LParen && i > 0 && isIdent(v[size_t(i - 1)])) {
            from = i;
            open = i;
        } else {
            continue;
        }
        const qsizetype close = matchForward(v, open);
        if (close < 0 || !hintList(open, close)) continue;
        v.erase(v.begin() + from, v.begin() + close + 1);
        --i;
    }
}

enum class TypeClass { Unknown, Text, Integer, Real, Date };

TypeClass typeClass(const QString& up) {
    static const QSet<QString> text = {QStringLiteral("CHAR"),     QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
                                       QStringLiteral("NVARCHAR"), QStringLiteral("TEXT"),    QStringLiteral("NTEXT"),
                                       QStringLiteral("SYSNAME")};
    static const QSet<QString> integer = {QStringLiteral("INT"),     QStringLiteral("INTEGER"),
                                          QStringLiteral("BIGINT"),  QStringLiteral("SMALLINT"),
                                          QStringLiteral("TINYINT"), QStringLiteral("BIT")};
    static const QSet<QString> real = {
        QStringLiteral("MONEY"), QStringLiteral("SMALLMONEY"), QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC"),
        QStringLiteral("FLOAT"), QStringLiteral("REAL"),       QStringLiteral("DEC")};
    static const QSet<QString> date = {QStringLiteral("DATETIME"), QStringLiteral("SMALLDATETIME"),
                                       QStringLiteral("DATE"), QStringLiteral("DATETIME2")};
    if (text.contains(up)) return TypeClass::Text;
    if (integer.contains(up)) return TypeClass::Integer;
    if (real.contains(up)) return TypeClass::Real;
    if (date.contains(up)) return TypeClass::Date;
    return TypeClass::Unknown;
}

// The comma-separated arguments inside the parentheses open..close.
std::vector<std::pair<qsizetype, qsizetype>> arguments(const Toks& v, qsizetype open, qsizetype close) {
    std::vector<std::pair<qsizetype, qsizetype>> args;
    qsizetype start = open + 1;
    int depth = 0;
    for (qsizetype k = open + 1; k < close; ++k) {
        const T type = v[size_t(k)].type;
        if (type == T::LParen)
            ++depth;
        else if (type == T::RParen)
            --depth;
        else if (type == T::Comma && depth == 0) {
            args.emplace_back(start, k);
            start = k + 1;
        }
    }
    args.emplace_back(start, close);
    return args;
}

// expr converted to the type class; style: the tokens of a CONVERT style or none.
Toks conversion(TypeClass type, const Toks& expr, const Toks& style, bool space) {
    Toks out;
    auto call = [&](const QString& name, bool withStyle) {
        out.push_back(word(name, space));
        out.push_back(punct(T::LParen, QStringLiteral("(")));
        append(out, expr, false);
        if (withStyle) {
            out.push_back(punct(T::Comma, QStringLiteral(",")));
            append(out, style, true);
        }
        out.push_back(punct(T::RParen, QStringLiteral(")")));
    };
    if (type == TypeClass::Date) {
        call(QStringLiteral("fm_todate"), !style.empty());
    } else if (type == TypeClass::Text && !style.empty()) {
        call(QStringLiteral("fm_datestyle"), true);
    } else {
        out.push_back(word(QStringLiteral("CAST"), space));
        out.push_back(punct(T::LParen, QStringLiteral("(")));
        append(out, expr, false);
        out.push_back(word(QStringLiteral("AS")));
        out.push_back(word(type == TypeClass::Text      ? QStringLiteral("TEXT")
                           : type == TypeClass::Integer ? QStringLiteral("INTEGER")
                                                        : QStringLiteral("REAL")));
        out.push_back(punct(T::RParen, QStringLiteral(")")));
    }
    return out;
}

// Function names the engine does not know, and CAST/CONVERT.
void rewriteFunctions(Toks& v) {
    for (qsizetype i = 0; i < count(v); ++i) {
        Tok& t = v[size_t(i)];
        if (t.type == T::Op && (t.text == u"!<" || t.text == u"!>")) {
            t.text = t.text == u"!<" ? QStringLiteral(">=") : QStringLiteral("<=");
            continue;
        }
        if (t.type != T::Word) continue;
        if (t.up == u"@@IDENTITY") {
            const bool space = t.space;
            replaceRange(v, i, i + 1,
                         {word(QStringLiteral("last_insert_rowid"), space), punct(T::LParen, QStringLiteral("(")),
                          punct(T::RParen, QStringLiteral(")"))});
            continue;
        }
        if (!isType(v, i + 1, T::LParen)) continue;
        if (t.up == u"ISNULL")
            t.text = QStringLiteral("IFNULL");
        else if (t.up == u"SUBSTRING")
            t.text = QStringLiteral("substr");
        else if (t.up == u"LEFT")
            t.text = QStringLiteral("fm_left");
        else if (t.up == u"RIGHT")
            t.text = QStringLiteral("fm_right");
        else if (t.up == u"GETDATE")
            t.text = QStringLiteral("getdate");
        else if (t.up == u"LEN")
            t.text = QStringLiteral("len");
        else if (t.up == u"SCOPE_IDENTITY")
            t.text = QStringLiteral("last_insert_rowid");
        else if (t.up == u"CAST" || t.up == u"CONVERT") {
            const qsizetype close = matchForward(v, i + 1);
            if (close < 0) continue;
            const auto args = arguments(v, i + 1, close);
            Toks expr;
            Toks style;
            qsizetype typeAt = -1;
            if (t.up == u"CAST") {
                // CAST(expr AS type): the last AS at the top level.
                int depth = 0;
                qsizetype as = -1;
                for (qsizetype k = i + 2; k < close; ++k) {
                    if (v[size_t(k)].type == T::LParen)
                        ++depth;
                    else if (v[size_t(k)].type == T::RParen)
                        --depth;
                    else if (depth == 0 && isW(v, k, u"AS"))
                        as = k;
                }
                if (as < 0) continue;
                expr = slice(v, i + 2, as);
                typeAt = as + 1;
            } else {
                if (args.size() < 2 || args.size() > 3) continue;
                typeAt = args[0].first;
                expr = slice(v, args[1].first, args[1].second);
                if (args.size() == 3) style = slice(v, args[2].first, args[2].second);
            }
            if (typeAt >= close || v[size_t(typeAt)].type != T::Word) continue;
            const TypeClass type = typeClass(v[size_t(typeAt)].up);
            if (type == TypeClass::Unknown || expr.empty()) continue;
            replaceRange(v, i, close + 1, conversion(type, expr, style, t.space));
        }
    }
}

// DELETE t WHERE .. -> DELETE FROM t WHERE ..
void addDeleteFrom(Toks& v) {
    if (isW(v, 0, u"DELETE") && count(v) > 1 && !isW(v, 1, u"FROM"))
        v.insert(v.begin() + 1, word(QStringLiteral("FROM")));
}

// SELECT TOP n .. -> SELECT .. LIMIT n, at the end of that SELECT.
void topToLimit(Toks& v) {
    for (qsizetype i = 1; i < count(v); ++i) {
        if (!isW(v, i, u"TOP") || !(isW(v, i - 1, u"SELECT") || isW(v, i - 1, u"DISTINCT") || isW(v, i - 1, u"ALL")))
            continue;
        Toks limit;
        qsizetype after = -1;
        if (isType(v, i + 1, T::Number)) {
            limit = slice(v, i + 1, i + 2);
            after = i + 2;
        } else if (isType(v, i + 1, T::LParen)) {
            const qsizetype close = matchForward(v, i + 1);
            if (close < 0) continue;
            limit = slice(v, i + 1, close + 1);
            after = close + 1;
        } else {
            continue;
        }
        if (isW(v, after, u"PERCENT") || (isW(v, after, u"WITH") && isW(v, after + 1, u"TIES"))) continue;
        qsizetype end = after;
        int depth = 0;
        for (; end < count(v); ++end) {
            const T type = v[size_t(end)].type;
            if (type == T::LParen) {
                ++depth;
            } else if (type == T::RParen) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && (isW(v, end, u"UNION") || isW(v, end, u"EXCEPT") || isW(v, end, u"INTERSECT"))) {
                break;
            }
        }
        Toks tail{word(QStringLiteral("LIMIT"))};
        append(tail, limit, true);
        v.insert(v.begin() + end, tail.begin(), tail.end());
        v.erase(v.begin() + i, v.begin() + after);
        if (i < count(v)) v[size_t(i)].space = true;
    }
}

// The first top-level keyword `up` from `from` on; -1 when none.
qsizetype findTopLevel(const Toks& v, qsizetype from, const char16_t* up) {
    int depth = 0;
    for (qsizetype k = from; k < count(v); ++k) {
        if (v[size_t(k)].type == T::LParen)
            ++depth;
        else if (v[size_t(k)].type == T::RParen)
            --depth;
        else if (depth == 0 && isW(v, k, up))
            return k;
    }
    return -1;
}

// IF [NOT] EXISTS (q) statement ELSE statement: the condition (as SELECT
// [NOT] EXISTS (q)) and the two branches; false when the statement is not
// of that form. The condition is asked once, before either branch runs, so
// a branch that changes what it reads cannot make the other run too.
bool splitIfElse(const Toks& v, Toks* condition, Toks* whenTrue, Toks* whenFalse) {
    if (!isW(v, 0, u"IF")) return false;
    const qsizetype k = isW(v, 1, u"NOT") ? 2 : 1;
    if (!isW(v, k, u"EXISTS") || !isType(v, k + 1, T::LParen)) return false;
    const qsizetype close = matchForward(v, k + 1);
    if (close < 0) return false;
    int depth = 0, caseDepth = 0;
    qsizetype elseAt = -1;
    for (qsizetype i = close + 1; i < count(v) && elseAt < 0; ++i) {
        const T type = v[size_t(i)].type;
        if (type == T::LParen)
            ++depth;
        else if (type == T::RParen)
            --depth;
        else if (depth == 0 && isW(v, i, u"CASE"))
            ++caseDepth;
        else if (depth == 0 && isW(v, i, u"END") && caseDepth > 0)
            --caseDepth;
        else if (depth == 0 && caseDepth == 0 && isW(v, i, u"ELSE"))
            elseAt = i;
    }
    if (elseAt < 0 || elseAt == close + 1 || elseAt + 1 >= count(v)) return false;
    *condition = Toks{word(QStringLiteral("SELECT"), false)};
    append(*condition, slice(v, 1, close + 1), true);
    *whenTrue = slice(v, close + 1, elseAt);
    *whenFalse = slice(v, elseAt + 1, count(v));
    (*whenTrue)[0].space = false;
    (*whenFalse)[0].space = false;
    return true;
}

// IF [NOT] EXISTS (q) statement -> the statement run only when the condition holds.
void rewriteIfExists(Toks& v) {
    if (!isW(v, 0, u"IF")) return;
    qsizetype k = isW(v, 1, u"NOT") ? 2 : 1;
    if (!isW(v, k, u"EXISTS") || !isType(v, k + 1, T::LParen)) return;
    const qsizetype close = matchForward(v, k + 1);
    if (close < 0 || close + 1 >= count(v)) return;
    const Toks cond = slice(v, 1, close + 1);
    Toks body = slice(v, close + 1, count(v));
    body[0].space = false;
    Toks out;
    if (isW(body, 0, u"UPDATE") || isW(body, 0, u"DELETE")) {
        const qsizetype where = findTopLevel(body, 1, u"WHERE");
        if (where >= 0) {
            out = slice(body, 0, where + 1);
            out.push_back(punct(T::LParen, QStringLiteral("("), true));
            append(out, slice(body, where + 1, count(body)), false);
            out.push_back(punct(T::RParen, QStringLiteral(")")));
            out.push_back(word(QStringLiteral("AND")));
        } else {
            out = body;
            out.push_back(word(QStringLiteral("WHERE")));
        }
        append(out, cond, true);
    } else if (isW(body, 0, u"INSERT")) {
        const qsizetype values = findTopLevel(body, 1, u"VALUES");
        if (values < 0 || !isType(body, values + 1, T::LParen)) return;
        const qsizetype vclose = matchForward(body, values + 1);
        if (vclose != count(body) - 1) return;
        out = slice(body, 0, values);
        out.push_back(word(QStringLiteral("SELECT")));
        append(out, slice(body, values + 2, vclose), true);
        out.push_back(word(QStringLiteral("WHERE")));
        append(out, cond, true);
    } else {
        return;
    }
    v = std::move(out);
}

bool endsOperand(const Tok& t) {
    switch (t.type) {
        case T::String:
        case T::Number:
        case T::Quoted:
        case T::RParen:
            return true;
        case T::Word:
            return !keywords().contains(t.up) || t.up == u"NULL" || t.up == u"END";
        default:
            return false;
    }
}

bool isTermOp(const Toks& v, qsizetype i) {
    return isOp(v, i, u"*") || isOp(v, i, u"/") || isOp(v, i, u"%") || isOp(v, i, u"||");
}

// Start of the primary expression that ends at e; -1 when there is none.
qsizetype primaryStartBack(const Toks& v, qsizetype e) {
    // x COLLATE a COLLATE b ...: the primary before the clauses, found without recursion.
    while (e >= 2 && isW(v, e - 1, u"COLLATE") && isIdent(v[size_t(e)])) e -= 2;
    if (e < 0) return -1;
    const Tok& t = v[size_t(e)];
    if (t.type == T::RParen) {
        const qsizetype o = matchBackward(v, e);
        if (o < 0) return -1;
        if (o > 0 && isIdent(v[size_t(o - 1)])) return o - 1;
        return o;
    }
    if (isW(v, e, u"END")) {
        int depth = 0;
        for (qsizetype k = e; k >= 0; --k) {
            if (isW(v, k, u"END"))
                ++depth;
            else if (isW(v, k, u"CASE") && --depth == 0)
                return k;
        }
        return -1;
    }
    if (t.type == T::String || t.type == T::Number || isW(v, e, u"NULL")) return e;
    if (isIdent(t)) {
        qsizetype s = e;
        while (s >= 2 && v[size_t(s - 1)].type == T::Dot && isName(v[size_t(s - 2)])) s -= 2;
        return s;
    }
    return -1;
}

qsizetype termStartBack(const Toks& v, qsizetype e) {
    qsizetype s = primaryStartBack(v, e);
    while (s >= 2 && isTermOp(v, s - 1)) {
        s = primaryStartBack(v, s - 2);
        if (s < 0) return -1;
    }
    if (s >= 1 && (isOp(v, s - 1, u"-") || isOp(v, s - 1, u"+")) && (s == 1 || !endsOperand(v[size_t(s - 2)]))) --s;
    return s;
}

// Start of the left operand of a "+" at e + 1: the terms joined by + and -.
qsizetype operandStartBack(const Toks& v, qsizetype e) {
    qsizetype s = termStartBack(v, e);
    while (s >= 2 && (isOp(v, s - 1, u"-") || isOp(v, s - 1, u"+")) && endsOperand(v[size_t(s - 2)])) {
        s = termStartBack(v, s - 2);
        if (s < 0) return -1;
    }
    return s;
}

// One past the primary expression that starts at s; -1 when there is none.
qsizetype primaryEndForward(const Toks& v, qsizetype s) {
    qsizetype i = s;
    if (isOp(v, i, u"-") || isOp(v, i, u"+")) ++i;
    if (i >= count(v)) return -1;
    const Tok& t = v[size_t(i)];
    qsizetype end = -1;
    if (t.type == T::LParen) {
        const qsizetype c = matchForward(v, i);
        end = c < 0 ? -1 : c + 1;
    } else if (isW(v, i, u"CASE")) {
        int depth = 0;
        for (qsizetype k = i; k < count(v); ++k) {
            if (isW(v, k, u"CASE"))
                ++depth;
            else if (isW(v, k, u"END") && --depth == 0) {
                end = k + 1;
                break;
            }
        }
    } else if (t.type == T::String || t.type == T::Number || isW(v, i, u"NULL")) {
        end = i + 1;
    } else if (isIdent(t)) {
        qsizetype j = i + 1;
        while (j + 1 < count(v) && v[size_t(j)].type == T::Dot && isName(v[size_t(j + 1)])) j += 2;
        if (isType(v, j, T::LParen)) {
            const qsizetype c = matchForward(v, j);
            j = c < 0 ? -1 : c + 1;
        }
        end = j;
    }
    if (end >= 0 && isW(v, end, u"COLLATE") && end + 1 < count(v)) end += 2;
    return end;
}

qsizetype termEndForward(const Toks& v, qsizetype s) {
    qsizetype e = primaryEndForward(v, s);
    while (e >= 0 && isTermOp(v, e)) e = primaryEndForward(v, e + 1);
    return e;
}

bool isNumberOperand(const Toks& v, qsizetype from, qsizetype to) {
    if (to - from == 1) return v[size_t(from)].type == T::Number;
    return to - from == 2 && (isOp(v, from, u"-") || isOp(v, from, u"+")) && v[size_t(from + 1)].type == T::Number;
}

bool isStringChain(const Toks& v, qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k) {
        const bool expectString = ((k - from) % 2) == 0;
        if (expectString ? v[size_t(k)].type != T::String : !isOp(v, k, u"||")) return false;
    }
    return to > from && ((to - from) % 2) == 1;
}

// More "+" than this in one statement is refused before it is rewritten:
// each one may nest a call, and the engine parses no expression nested or
// chained that deep, while rewriting thousands would take minutes.
constexpr qsizetype kMaxPlus = 500;

// a + b: || between string literals, + next to a number literal, else fm_plus.
void rewritePlus(Toks& v) {
    if (std::count_if(v.cbegin(), v.cend(), [](const Tok& t) { return t.type == T::Op && t.text == u"+"; }) > kMaxPlus)
        throw AppError(
            AppError::InvalidArgument,
            QStringLiteral("La sentencia es demasiado compleja: tiene más de %1 operadores '+'.").arg(kMaxPlus));
    for (qsizetype i = 1; i < count(v); ++i) {
        if (!isOp(v, i, u"+") || !endsOperand(v[size_t(i - 1)])) continue;
        const qsizetype ls = operandStartBack(v, i - 1);
        const qsizetype re = termEndForward(v, i + 1);
        if (ls < 0 || re < 0) continue;
        if (isNumberOperand(v, ls, i) || isNumberOperand(v, i + 1, re)) continue;
        if (isStringChain(v, ls, i) && isStringChain(v, i + 1, re)) {
            v[size_t(i)].text = QStringLiteral("||");
            continue;
        }
        Toks call{word(QStringLiteral("fm_plus"), v[size_t(ls)].space), punct(T::LParen, QStringLiteral("("))};
        append(call, slice(v, ls, i), false);
        call.push_back(punct(T::Comma, QStringLiteral(",")));
        append(call, slice(v, i + 1, re), true);
        call.push_back(punct(T::RParen, QStringLiteral(")")));
        replaceRange(v, ls, re, std::move(call));
        i = ls;
    }
}

bool isComparison(const Toks& v, qsizetype i) {
    if (!isType(v, i, T::Op)) return false;
    const QString& op = v[size_t(i)].text;
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" || op == u">=" ||
           op == u"!<" || op == u"!>" || op == u"==";
}

bool isArithmetic(const Toks& v, qsizetype i) {
    return isTermOp(v, i) || isOp(v, i, u"+") || isOp(v, i, u"-") || isOp(v, i, u"&") || isOp(v, i, u"|") ||
           isOp(v, i, u"^");
}

// The column that is the whole operand ending at e (before a comparison);
// its upper-case name, or a null QString. hasCollate: it carries an explicit
// COLLATE.
QString columnBack(const Toks& v, qsizetype e, bool* hasCollate = nullptr) {
    if (hasCollate) *hasCollate = false;
    if (e >= 2 && isW(v, e - 1, u"COLLATE")) {
        if (hasCollate) *hasCollate = true;
        e -= 2;
    }
    if (e < 0 || !isIdent(v[size_t(e)])) return {};
    qsizetype s = e;
    while (s >= 2 && v[size_t(s - 1)].type == T::Dot && isName(v[size_t(s - 2)])) s -= 2;
    if (s >= 1 && (isArithmetic(v, s - 1) || v[size_t(s - 1)].type == T::Dot)) return {};
    return v[size_t(e)].up;
}

// The column that is the whole operand starting at s (after a comparison).
QString columnForward(const Toks& v, qsizetype s, bool* hasCollate = nullptr) {
    if (hasCollate) *hasCollate = false;
    if (s >= count(v) || !isIdent(v[size_t(s)])) return {};
    qsizetype j = s + 1;
    while (j + 1 < count(v) && v[size_t(j)].type == T::Dot && isName(v[size_t(j + 1)])) j += 2;
    if (isType(v, j, T::LParen) || isArithmetic(v, j)) return {};
    if (isW(v, j, u"COLLATE") && hasCollate) *hasCollate = true;
    return v[size_t(j - 1)].up;
}

// The string-literal bounds of each BETWEEN and the operand before it.
struct Between {
    qsizetype low;
    qsizetype high;
    QString column;  // the tested column, or null when it is no plain column
    bool hasCollate;
};

std::vector<Between> betweens(const Toks& v) {
    std::vector<Between> out;
    for (qsizetype b = 1; b < count(v); ++b) {
        if (!isW(v, b, u"BETWEEN")) continue;
        const qsizetype e = isW(v, b - 1, u"NOT") ? b - 2 : b - 1;
        Between item{-1, -1, {}, false};
        item.column = columnBack(v, e, &item.hasCollate);
        const qsizetype lowEnd = termEndForward(v, b + 1);
        if (lowEnd < 0 || !isW(v, lowEnd, u"AND")) continue;
        if (lowEnd == b + 2 && v[size_t(b + 1)].type == T::String) item.low = b + 1;
        const qsizetype highEnd = termEndForward(v, lowEnd + 1);
        if (highEnd == lowEnd + 2 && v[size_t(lowEnd + 1)].type == T::String) item.high = lowEnd + 1;
        out.push_back(item);
    }
    return out;
}

// Marks the string literals compared with or assigned to a date column.
void markDates(Toks& v, const QSet<QString>& dateColumns) {
    if (dateColumns.isEmpty()) return;
    auto isDateColumn = [&](const QString& up) { return !up.isNull() && dateColumns.contains(up); };
    for (qsizetype i = 0; i < count(v); ++i) {
        if (v[size_t(i)].type != T::String) continue;
        if ((isComparison(v, i - 1) && isDateColumn(columnBack(v, i - 2))) ||
            (isComparison(v, i + 1) && isDateColumn(columnForward(v, i + 2))))
            v[size_t(i)].date = true;
    }
    for (const Between& b : betweens(v)) {
        if (!isDateColumn(b.column)) continue;
        if (b.low >= 0) v[size_t(b.low)].date = true;
        if (b.high >= 0) v[size_t(b.high)].date = true;
    }
    // col [NOT] IN ('..', '..')
    for (qsizetype i = 1; i + 1 < count(v); ++i) {
        if (!isW(v, i, u"IN") || !isType(v, i + 1, T::LParen)) continue;
        const qsizetype e = isW(v, i - 1, u"NOT") ? i - 2 : i - 1;
        if (!isDateColumn(columnBack(v, e))) continue;
        const qsizetype close = matchForward(v, i + 1);
        if (close < 0) continue;
        for (const auto& [from, to] : arguments(v, i + 1, close))
            if (to - from == 1 && v[size_t(from)].type == T::String) v[size_t(from)].date = true;
    }
    // INSERT INTO t (c1, c2, ..) VALUES (v1, v2, ..)[, (..)]: by position.
    if (isW(v, 0, u"INSERT")) {
        qsizetype k = isW(v, 1, u"INTO") ? 2 : 1;
        while (k < count(v) && (isName(v[size_t(k)]) || v[size_t(k)].type == T::Dot)) ++k;
        if (!isType(v, k, T::LParen)) return;
        const qsizetype colsClose = matchForward(v, k);
        if (colsClose < 0 || !isW(v, colsClose + 1, u"VALUES")) return;
        QVector<QString> columns;
        for (const auto& [from, to] : arguments(v, k, colsClose))
            columns.push_back(to > from ? v[size_t(to - 1)].up : QString());
        qsizetype g = colsClose + 2;
        while (isType(v, g, T::LParen)) {
            const qsizetype close = matchForward(v, g);
            if (close < 0) return;
            const auto items = arguments(v, g, close);
            for (size_t n = 0; n < items.size() && n < size_t(columns.size()); ++n) {
                const auto [from, to] = items[n];
                if (to - from == 1 && v[size_t(from)].type == T::String && isDateColumn(columns[qsizetype(n)]))
                    v[size_t(from)].date = true;
            }
            g = isType(v, close + 1, T::Comma) ? close + 2 : count(v);
        }
    }
}

// COLLATE CI after a string literal compared with something other than a
// plain column (a column carries its own collation).
void collateComparedLiterals(Toks& v) {
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < count(v); ++i) {
        if (v[size_t(i)].type != T::String || isW(v, i + 1, u"COLLATE")) continue;
        bool hasCollate = false;
        if (isComparison(v, i - 1)) {
            if (columnBack(v, i - 2, &hasCollate).isNull() && !hasCollate) at.push_back(i);
        } else if (isComparison(v, i + 1)) {
            if (columnForward(v, i + 2, &hasCollate).isNull() && !hasCollate) at.push_back(i);
        }
    }
    for (const Between& b : betweens(v)) {
        if (!b.column.isNull() || b.hasCollate) continue;
        for (qsizetype k : {b.low, b.high})
            if (k >= 0 && !isW(v, k + 1, u"COLLATE")) at.push_back(k);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        v.insert(v.begin() + *it + 1, {word(QStringLiteral("COLLATE")), word(QStringLiteral("CI"))});
}

// A LIKE whose pattern begins with a plain prefix, on a text column, also
// gets the range of the texts that begin with that prefix, so that an index
// on the column can serve it (the LIKE function alone reads every row):
//   c LIKE 'NEL%'  ->  (c LIKE 'NEL%' AND c COLLATE CI >= 'NEL' AND c COLLATE CI < 'nem')
// The bounds are worked out from the pattern when the statement runs. Every
// text the LIKE keeps lies in the range: the LIKE folds case as the collation
// does and both ignore trailing blanks, and the prefix holds only characters
// that are their own base letter. The LIKE itself stays, so the rows are
// the same. Left alone, as a full scan: a name that is not a text column
// wherever the database declares it (a number sorts below every text), a
// statement with a derived table or a WITH (which may give the name to any
// value), a pattern with ESCAPE (its character may stand in the prefix), and
// an operand that is not a whole condition.
void rangeForLikePrefix(Toks& v, const QSet<QString>& textColumns) {
    if (textColumns.isEmpty() || isW(v, 0, u"WITH")) return;
    for (qsizetype i = 1; i + 1 < count(v); ++i)
        if (isType(v, i, T::LParen) && (isW(v, i + 1, u"SELECT") || isType(v, i + 1, T::LParen)) &&
            (isW(v, i - 1, u"FROM") || isW(v, i - 1, u"JOIN") || isType(v, i - 1, T::Comma)))
            return;
    auto opensCondition = [&](qsizetype k) {
        return k < 0 || isType(v, k, T::LParen) || isW(v, k, u"WHERE") || isW(v, k, u"AND") || isW(v, k, u"OR") ||
               isW(v, k, u"NOT") || isW(v, k, u"ON") || isW(v, k, u"HAVING") || isW(v, k, u"WHEN");
    };
    auto closesCondition = [&](qsizetype k) {
        if (k >= count(v) || isType(v, k, T::RParen) || isType(v, k, T::Semi)) return true;
        const Tok& t = v[size_t(k)];
        return t.type == T::Word && keywords().contains(t.up) && t.up != u"ESCAPE" && t.up != u"COLLATE";
    };
    // From the end, so that a rewrite leaves the positions still to visit.
    for (qsizetype i = count(v) - 2; i >= 1; --i) {
        if (!isW(v, i, u"LIKE") || !v[size_t(i + 1)].prefix || !closesCondition(i + 2)) continue;
        bool hasCollate = false;
        const QString name = columnBack(v, i - 1, &hasCollate);
        if (name.isNull() || hasCollate || !textColumns.contains(name)) continue;
        qsizetype from = i - 1;
        while (from >= 2 && v[size_t(from - 1)].type == T::Dot && isName(v[size_t(from - 2)])) from -= 2;
        if (!opensCondition(from - 1)) continue;
        const Toks column = slice(v, from, i);
        auto bound = [&](const char16_t* op, Bound which) {
            Toks out;
            out.push_back(word(QStringLiteral("AND")));
            append(out, column, true);
            out.push_back(word(QStringLiteral("COLLATE")));
            out.push_back(word(QStringLiteral("CI")));
            out.push_back(punct(T::Op, QString::fromUtf16(op), true));
            Tok value = v[size_t(i + 1)];
            value.space = true;
            value.date = false;
            value.bound = which;
            out.push_back(std::move(value));
            return out;
        };
        Toks with{punct(T::LParen, QStringLiteral("("), v[size_t(from)].space)};
        append(with, slice(v, from, i + 2), false);
        append(with, bound(u">=", Bound::Low), true);
        append(with, bound(u"<", Bound::High), true);
        with.push_back(punct(T::RParen, QStringLiteral(")")));
        replaceRange(v, from, i + 2, std::move(with));
    }
}

// Schema statements take no bound parameters: their literals (column widths,
// defaults) stay in the text.
void keepSchemaLiterals(Toks& v) {
    if (v.empty() || !(isW(v, 0, u"CREATE") || isW(v, 0, u"ALTER") || isW(v, 0, u"DROP"))) return;
    for (Tok& t : v)
        if (t.lit >= 0) t.keepInline = true;
}

// Numbers standing alone in ORDER BY or GROUP BY name result columns: they
// stay in the text.
void keepColumnNumbers(Toks& v) {
    for (qsizetype i = 1; i < count(v); ++i) {
        if (!isW(v, i, u"BY") || !(isW(v, i - 1, u"ORDER") || isW(v, i - 1, u"GROUP"))) continue;
        qsizetype itemStart = i + 1;
        int depth = 0;
        for (qsizetype k = i + 1; k <= count(v); ++k) {
            const bool atEnd = k == count(v);
            const T type = atEnd ? T::Semi : v[size_t(k)].type;
            if (type == T::LParen) {
                ++depth;
                continue;
            }
            if (type == T::RParen && depth > 0) {
                --depth;
                continue;
            }
            if (depth > 0) continue;
            const bool itemEnd = type == T::Comma || type == T::RParen || type == T::Semi || isW(v, k, u"ASC") ||
                                 isW(v, k, u"DESC") || isW(v, k, u"HAVING") || isW(v, k, u"LIMIT") ||
                                 isW(v, k, u"UNION") || isW(v, k, u"ORDER");
            if (!itemEnd) continue;
            if (k - itemStart == 1 && v[size_t(itemStart)].type == T::Number) v[size_t(itemStart)].keepInline = true;
            if (type != T::Comma && !isW(v, k, u"ASC") && !isW(v, k, u"DESC")) break;
            itemStart = k + 1;
            if (isW(v, k, u"ASC") || isW(v, k, u"DESC")) {
                if (!isType(v, k + 1, T::Comma)) break;
                itemStart = k + 2;
                ++k;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Splitting a batch into statements

const char16_t* const kStatementStarters[] = {
    u"SELECT",  u"INSERT",   u"UPDATE", u"DELETE", u"IF",    u"BEGIN", u"COMMIT", u"ROLLBACK", u"EXEC", u"EXECUTE",
    u"DECLARE", u"TRUNCATE", u"CREATE", u"DROP",   u"ALTER", u"WHILE", u"PRINT",  u"SAVE",     u"USE"};

bool startsStatement(QStringView word) {
    for (const char16_t* w : kStatementStarters)
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Where each statement of a batch stands among its tokens, as [first, end)
// index pairs. `tokens` gives a token's type and its word (as written, any
// case); the server's rules decide where one statement ends.
template <typename Tokens>
std::vector<std::pair<size_t, size_t>> statementBounds(const Tokens& tokens) {
    std::vector<std::pair<size_t, size_t>> out;
    const size_t n = tokens.size();
    size_t first = 0, count = 0;
    int depth = 0;
    QStringView kind;  // the statement's keyword (for IF: that of its body)
    bool ifBodyPending = false;
    bool insertHasSource = false;
    bool inIf = false;  // the statement is an IF: an ELSE of its own continues it
    int caseDepth = 0;
    auto is = [](QStringView word, const char16_t* w) {
        return word.compare(QStringView(w), Qt::CaseInsensitive) == 0;
    };
    auto flush = [&](size_t next) {
        if (count > 0) out.emplace_back(first, first + count);
        first = next;
        count = 0;
        depth = 0;
        kind = {};
        ifBodyPending = false;
        insertHasSource = false;
        inIf = false;
        caseDepth = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const T type = tokens.type(i);
        if (type == T::Semi && depth == 0) {
            flush(i + 1);
            continue;
        }
        if (type == T::LParen)
            ++depth;
        else if (type == T::RParen && depth > 0)
            --depth;
        const QStringView word = type == T::Word ? tokens.word(i) : QStringView();
        if (depth == 0 && type == T::Word && startsStatement(word)) {
            bool split = count > 0;
            const bool prevWord = count > 0 && tokens.type(i - 1) == T::Word;
            const QStringView prev = prevWord ? tokens.word(i - 1) : QStringView();
            if (split && is(word, u"IF") && prevWord &&
                (is(prev, u"TABLE") || is(prev, u"INDEX") || is(prev, u"VIEW") || is(prev, u"TRIGGER"))) {
                // CREATE TABLE IF NOT EXISTS, DROP TABLE IF EXISTS: part of the statement.
                split = false;
            } else if (split && ifBodyPending) {
                split = false;
                ifBodyPending = false;
                kind = word;
            } else if (split && is(word, u"SELECT")) {
                if (prevWord &&
                    (is(prev, u"UNION") || is(prev, u"ALL") || is(prev, u"EXCEPT") || is(prev, u"INTERSECT")))
                    split = false;
                else if (is(kind, u"INSERT") && !insertHasSource) {
                    split = false;
                    insertHasSource = true;
                }
            }
            if (split) flush(i);
            if (count == 0) {
                kind = word;
                ifBodyPending = is(word, u"IF");
                inIf = ifBodyPending;
            }
        }
        if (depth == 0 && type == T::Word && is(word, u"VALUES")) insertHasSource = true;
        if (inIf && depth == 0 && type == T::Word) {
            if (is(word, u"CASE")) {
                ++caseDepth;
            } else if (is(word, u"END") && caseDepth > 0) {
                --caseDepth;
            } else if (is(word, u"ELSE") && caseDepth == 0) {
                // The statement after ELSE is IF's other branch.
                ifBodyPending = true;
                insertHasSource = false;
            }
        }
        ++count;
    }
    flush(n);
    return out;
}

// The rewriter's tokens as statementBounds reads them.
struct TokTokens {
    const Toks& v;
    size_t size() const { return v.size(); }
    T type(size_t i) const { return v[i].type; }
    QStringView word(size_t i) const { return v[i].up; }
};

std::vector<Toks> splitStatements(const Toks& all) {
    std::vector<Toks> out;
    for (const auto& [from, to] : statementBounds(TokTokens{all})) {
        Toks cur(all.begin() + from, all.begin() + to);
        cur[0].space = false;
        out.push_back(std::move(cur));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Templates

struct ParamRef {
    int literal;
    bool date;
    Bound bound = Bound::None;
};

struct StatementTemplate {
    SqliteStatement::Kind kind = SqliteStatement::Kind::Sql;
    SqliteStatement::Branch branch = SqliteStatement::Branch::Always;
    QString sql;  // ?N placeholders
    QVector<ParamRef> params;
    // Literals written into the text: where in `sql` (before any other
    // written in) and which literal.
    QVector<std::pair<qsizetype, int>> inlined;
};

using BatchTemplate = QVector<StatementTemplate>;

SqliteStatement::Kind classify(const Toks& v) {
    using K = SqliteStatement::Kind;
    auto tranWord = [&](qsizetype i) { return isW(v, i, u"TRAN") || isW(v, i, u"TRANSACTION"); };
    const qsizetype n = count(v);
    if (isW(v, 0, u"BEGIN") && (n == 1 || (tranWord(1) && n <= 3))) return K::Begin;
    if (isW(v, 0, u"COMMIT") && (n == 1 || ((tranWord(1) || isW(v, 1, u"WORK")) && n <= 3))) return K::Commit;
    if (isW(v, 0, u"ROLLBACK") && (n == 1 || ((tranWord(1) || isW(v, 1, u"WORK")) && n <= 3))) return K::Rollback;
    if (isW(v, 0, u"SELECT") && isW(v, 1, u"@@TRANCOUNT") &&
        (n == 2 || (n == 3 && isName(v[2])) || (n == 4 && isW(v, 2, u"AS"))))
        return K::TranCount;
    return K::Sql;
}

bool wordy(T type) { return type == T::Word || type == T::Quoted || type == T::Number || type == T::String; }

QString quotedName(const Tok& t) {
    // Brackets when they can hold the name: a double-quoted name the engine
    // does not find would be read as a text instead.
    const QString inner = t.text.mid(1, t.text.size() - 2);
    const QString name = t.text.startsWith(u'[') ? QString(inner).replace(QStringLiteral("]]"), QStringLiteral("]"))
                                                 : QString(inner).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (!name.contains(u']')) return u'[' + name + u']';
    return u'"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

StatementTemplate emitStatement(const Toks& v) {
    StatementTemplate out;
    QString& sql = out.sql;
    T prev = T::Raw;
    bool first = true;
    for (const Tok& t : v) {
        if (!first && (t.space || (wordy(prev) && wordy(t.type)) || (prev == T::Op && t.type == T::Op)))
            sql.append(u' ');
        first = false;
        prev = t.type;
        if (t.lit >= 0) {
            if (t.keepInline) {
                out.inlined.push_back({sql.size(), t.lit});
            } else {
                out.params.push_back({t.lit, t.date, t.bound});
                sql.append(u'?').append(QString::number(out.params.size()));
            }
        } else if (t.type == T::Quoted) {
            sql.append(quotedName(t));
        } else {
            sql.append(t.text);
        }
    }
    return out;
}

StatementTemplate rewriteStatement(Toks& v, const QSet<QString>& dateColumns, const QSet<QString>& textColumns) {
    rewriteNames(v);
    dropTableHints(v);
    rewriteIfExists(v);
    addDeleteFrom(v);
    rewriteFunctions(v);
    topToLimit(v);
    rewritePlus(v);
    markDates(v, dateColumns);
    collateComparedLiterals(v);
    rangeForLikePrefix(v, textColumns);
    keepColumnNumbers(v);
    keepSchemaLiterals(v);
    return emitStatement(v);
}

// The tokens of a source text, ready for rewriting.
Toks sourceTokens(QStringView s, const std::vector<RawTok>& raw) {
    Toks all;
    all.reserve(raw.size());
    int literal = 0;
    for (const RawTok& r : raw) {
        Tok t;
        t.type = r.type;
        t.text = s.mid(r.pos, r.len).toString();
        t.space = r.space;
        if (r.type == T::Word)
            t.up = t.text.toUpper();
        else if (r.type == T::Quoted)
            t.up = t.text.mid(1, t.text.size() - 2).toUpper();
        if (r.type == T::String || r.type == T::Number) t.lit = literal++;
        t.prefix = r.prefix;
        all.push_back(std::move(t));
    }
    return all;
}

// The source tokens as statementBounds reads them, without copying a word.
struct RawTokens {
    QStringView s;
    const std::vector<RawTok>& raw;
    size_t size() const { return raw.size(); }
    T type(size_t i) const { return raw[i].type; }
    QStringView word(size_t i) const { return s.mid(raw[i].pos, raw[i].len); }
};

// Where each statement of a batch stands in its text.
std::vector<std::pair<qsizetype, qsizetype>> statementRanges(QStringView s, const std::vector<RawTok>& raw) {
    std::vector<std::pair<qsizetype, qsizetype>> out;
    for (const auto& [from, to] : statementBounds(RawTokens{s, raw}))
        out.emplace_back(raw[from].pos, raw[to - 1].pos + raw[to - 1].len);
    return out;
}

BatchTemplate buildTemplate(QStringView s, const std::vector<RawTok>& raw, const QSet<QString>& dateColumns,
                            const QSet<QString>& textColumns) {
    BatchTemplate batch;
    for (Toks& v : splitStatements(sourceTokens(s, raw))) {
        StatementTemplate st;
        st.kind = classify(v);
        switch (st.kind) {
            case SqliteStatement::Kind::Begin:
                st.sql = QStringLiteral("BEGIN TRANSACTION");
                break;
            case SqliteStatement::Kind::Commit:
                st.sql = QStringLiteral("COMMIT TRANSACTION");
                break;
            case SqliteStatement::Kind::Rollback:
                st.sql = QStringLiteral("ROLLBACK TRANSACTION");
                break;
            case SqliteStatement::Kind::TranCount:
                st.sql = QStringLiteral("SELECT @@TRANCOUNT");
                break;
            case SqliteStatement::Kind::Condition:  // made below, never classified
                break;
            case SqliteStatement::Kind::Sql: {
                Toks condition, whenTrue, whenFalse;
                if (splitIfElse(v, &condition, &whenTrue, &whenFalse)) {
                    st = rewriteStatement(condition, dateColumns, textColumns);
                    st.kind = SqliteStatement::Kind::Condition;
                    batch.push_back(std::move(st));
                    st = rewriteStatement(whenTrue, dateColumns, textColumns);
                    st.branch = SqliteStatement::Branch::WhenTrue;
                    batch.push_back(std::move(st));
                    st = rewriteStatement(whenFalse, dateColumns, textColumns);
                    st.branch = SqliteStatement::Branch::WhenFalse;
                    batch.push_back(std::move(st));
                    continue;
                }
                st = rewriteStatement(v, dateColumns, textColumns);
                break;
            }
        }
        batch.push_back(std::move(st));
    }
    return batch;
}

// A shape's rewrite: what runs, and what is shown for it when that differs
// (the ranges added to LIKE patterns are for the engine's index alone).
struct Shape {
    QString key;
    BatchTemplate run;
    std::optional<BatchTemplate> shown;
};

// The bound of the range a LIKE pattern's plain prefix gives: the prefix
// itself, or the prefix in lower case with its last character the next one
// (no text that begins with the prefix reaches it). A pattern without a
// prefix, which its shape rules out, would get a range that holds every text:
// empty text below, a blob (above every text) above.
QVariant likeBound(const QString& pattern, Bound which) {
    QString prefix = pattern.left(likePrefixLength(pattern));
    if (which == Bound::Low) return prefix;
    if (prefix.isEmpty()) return QByteArray("");
    prefix = prefix.toLower();
    prefix.back() = QChar(char16_t(prefix.back().unicode() + 1));
    return prefix;
}

bool hasBounds(const BatchTemplate& batch) {
    for (const StatementTemplate& st : batch)
        for (const ParamRef& p : st.params)
            if (p.bound != Bound::None) return true;
    return false;
}

}  // namespace

// A literal of a statement: its token and the text the token's place refers to.
struct LiteralOf {
    QStringView s;
    const RawTok& t;
};

// The value a parameter takes from a literal of the text.
QVariant paramOf(const ParamRef& p, const LiteralOf& lit, bool borrow) {
    if (p.bound != Bound::None) return likeBound(stringValue(lit.s, lit.t, false), p.bound);
    if (p.date && lit.t.type == T::String) {
        QString text = stringValue(lit.s, lit.t, borrow);
        QString iso = isoDateText(text);
        return iso.isNull() ? std::move(text) : std::move(iso);
    }
    QVariant value = literalValue(lit.s, lit.t, borrow);
    if (p.date) {
        const QString iso = isoDateText(value.toString());
        if (!iso.isNull()) value = iso;
    }
    return value;
}

// The statements of a shape's rewrite, with the values of its literals:
// `param(p)` gives the value of parameter p, `inlined(k)` the text of the
// k-th literal where the rewrite writes it into the statement's text.
template <typename Param, typename Inlined>
QVector<SqliteStatement> fillStatements(const BatchTemplate& batch, const Param& param, const Inlined& inlined) {
    QVector<SqliteStatement> out;
    out.reserve(batch.size());
    for (const StatementTemplate& st : batch) {
        SqliteStatement stmt;
        stmt.kind = st.kind;
        stmt.branch = st.branch;
        stmt.sql = st.sql;
        stmt.params.reserve(st.params.size());
        for (const ParamRef& p : st.params) stmt.params.push_back(param(p));
        if (!st.inlined.isEmpty()) {
            QString sql;
            qsizetype from = 0;
            for (const auto& [at, k] : st.inlined) {
                sql += QStringView(st.sql).mid(from, at - from);
                sql += inlined(k);
                from = at;
            }
            sql += QStringView(st.sql).mid(from);
            stmt.sql = sql;
        }
        out.push_back(std::move(stmt));
    }
    return out;
}

// The same, the literals being those of a text (`literal(k)` gives the k-th
// literal of the text, a LiteralOf).
template <typename Literal>
QVector<SqliteStatement> fillStatements(const BatchTemplate& batch, const Literal& literal, bool borrow) {
    return fillStatements(
        batch, [&](const ParamRef& p) { return paramOf(p, literal(p.literal), borrow); },
        [&](int k) {
            const LiteralOf lit = literal(k);
            return lit.s.mid(lit.t.pos, lit.t.len);
        });
}

// How a value given apart from its statement's text reads as a token: a
// string, a number or the keyword NULL; Raw for anything else (such a
// statement goes the way of its whole text).
RawTok literalToken(QStringView v) {
    RawTok t{T::Raw, false, false, false, false, 0, v.size()};
    const qsizetype n = v.size();
    if (n == 0) return t;
    const char16_t* p = v.utf16();
    if (p[0] == u'\'') {
        bool doubled = false;
        if (quotedLength(p, n, 0, u'\'', &doubled) != n) return t;
        t.type = T::String;
        t.escaped = doubled;
        return t;
    }
    if (digitAt(p[0]) || ((p[0] == u'-' || p[0] == u'.') && n > 1)) {
        if (p[0] == u'0' && n > 2 && (p[1] == u'x' || p[1] == u'X')) return t;
        if (numberLength(p, n, 0) == n && (digitAt(p[0]) || digitAt(p[1]) || (n > 2 && digitAt(p[2]))))
            t.type = T::Number;
        return t;
    }
    if (v.compare(u"NULL", Qt::CaseInsensitive) == 0) t.type = T::Word;
    return t;
}

// A statement's text with "?" where each of its values stands: the values
// written in, and where each begins.
QString withValues(QStringView forma, const QStringList& values, QVarLengthArray<qsizetype, 64>* at) {
    qsizetype size = forma.size();
    for (const QString& v : values) size += v.size();
    QString text;
    text.reserve(size);
    qsizetype k = 0;
    for (const QChar c : forma) {
        if (c == u'?' && k < values.size()) {
            if (at) at->append(text.size());
            text += values[k++];
        } else {
            text += c;
        }
    }
    return text;
}

// The shape of a statement whose values come apart from its text, and for
// each literal of it which value it is and, for a value written as SQL by
// hand, its token.
struct FormaDeValores {
    std::shared_ptr<const Shape> shape;
    QVarLengthArray<RawTok, 64> toks;
    QVarLengthArray<qsizetype, 64> valor;
};

// ---------------------------------------------------------------------------

struct SqliteDialect::Impl {
    QSet<QString> dateColumns;
    QSet<QString> textColumns;
    mutable QMutex mutex;
    // Shapes kept at most, by number and by the characters of their keys.
    static constexpr int kCacheLimit = 4000;
    static constexpr qsizetype kCacheCharLimit = 4 * 1024 * 1024;
    mutable LruCache<std::shared_ptr<const Shape>> cache{kCacheLimit, kCacheCharLimit};
    mutable int rewrites = 0;
    // The shape adapted last, and its key: what the next statement is first
    // compared with.
    mutable QString lastKey;
    mutable std::shared_ptr<const Shape> lastShape;
    // Statements whose values come apart from their text (adaptValues): by
    // the text with its places and the kinds of the values, the shape of the
    // text they make, or null where it must be read whole. The last one
    // asked for is first compared with.
    static constexpr int kFormasLimit = 256;
    mutable QHash<QString, std::shared_ptr<const Shape>> formas;
    mutable QString lastForma;
    mutable QString lastKinds;
    mutable std::shared_ptr<const Shape> lastFormaShape;
    mutable bool lastFormaKnown = false;

    bool shapeOfValues(const QString& forma, const QVector<ValorSql>& valores, FormaDeValores& out) const;
};

SqliteDialect::SqliteDialect(QSet<QString> dateColumns, QSet<QString> textColumns) : d(std::make_unique<Impl>()) {
    for (const QString& c : dateColumns) d->dateColumns.insert(c.toUpper());
    for (const QString& c : textColumns) d->textColumns.insert(c.toUpper());
}

SqliteDialect::~SqliteDialect() = default;

QVector<SqliteStatement> SqliteDialect::adapt(const QString& serverSql) const {
    return statements(serverSql, false, false);
}

QVector<SqliteStatement> SqliteDialect::adaptForRun(const QString& serverSql) const {
    return statements(serverSql, true, false);
}

QVector<SqliteStatement> SqliteDialect::statements(const QString& serverSql, bool borrow, bool shown) const {
    const QStringView s(serverSql);
    // The literals and the shape; the whole token list only for a new shape.
    QString lastKey;
    std::shared_ptr<const Shape> shape;
    {
        QMutexLocker lock(&d->mutex);
        lastKey = d->lastKey;
        shape = d->lastShape;
    }
    Scan<true> scan;
    const bool same = tokenize(s, scan, lastKey);
    const auto& literals = scan.toks;
    const QString key = scan.keyText();  // refers to `scan`: copied when stored
    if (!same) {
        shape.reset();
        QMutexLocker lock(&d->mutex);
        if (auto* found = d->cache.find(key)) {
            shape = *found;
            d->lastKey = shape->key;
            d->lastShape = shape;
        }
    }
    if (!shape) {
        Scan<false> all;
        tokenize(s, all);
        // A batch of several statements is not kept as one shape: each of its
        // statements is adapted (and kept) as a shape of its own, so the rows
        // of a script share one shape and one batch does not crowd out the rest.
        const std::vector<std::pair<qsizetype, qsizetype>> parts = statementRanges(s, all.toks);
        if (parts.size() > 1) {
            QVector<SqliteStatement> out;
            for (const auto& [from, to] : parts) {
                const QString part = QString::fromRawData(serverSql.constData() + from, to - from);
                out += statements(part, borrow, shown);
            }
            return out;
        }
        auto made = std::make_shared<Shape>();
        made->key = QString(key.constData(), key.size());
        made->run = buildTemplate(s, all.toks, d->dateColumns, d->textColumns);
        if (hasBounds(made->run)) made->shown = buildTemplate(s, all.toks, d->dateColumns, {});
        shape = std::move(made);
        QMutexLocker lock(&d->mutex);
        d->cache.insert(shape->key, shape, key.size(), [](auto&) {});
        d->lastKey = shape->key;
        d->lastShape = shape;
        ++d->rewrites;
    }
    const BatchTemplate& batch = shown && shape->shown ? *shape->shown : shape->run;
    return fillStatements(
        batch,
        [&](int k) {
            return LiteralOf{s, literals[k]};
        },
        borrow);
}

// The shape of the statement that `forma` makes with `valores`, found from
// the places and kinds of the values; false when that statement must be
// read whole. `toks` and `valor` tell, for each literal of the shape, the
// token of a value written as SQL by hand and which value it is.
bool SqliteDialect::Impl::shapeOfValues(const QString& forma, const QVector<ValorSql>& valores,
                                        FormaDeValores& out) const {
    // The kind of each value: the shape of the whole text depends on it (a
    // string, a number, a negative number, the keyword as written). The
    // literals among the values (the keywords are part of the shape), which
    // value each one is, and the token of one written as SQL by hand.
    auto& toks = out.toks;
    auto& valor = out.valor;
    // Written in place (a movement row gives some fifty values, each asked
    // here once per row): at most one literal a value, one class character
    // for each literal and a few for each keyword.
    const qsizetype n = valores.size();
    toks.resize(n);
    valor.resize(n);
    QVarLengthArray<char16_t, 128> clases(n);
    qsizetype k = 0;  // literals so far
    qsizetype c = 0;  // class characters so far
    // The values' literals, written only when the text they make is read.
    QStringList literales;
    const auto escritos = [&]() -> const QStringList& {
        if (literales.isEmpty() && !valores.isEmpty()) {
            literales.reserve(valores.size());
            for (const ValorSql& v : valores) literales.append(v.literal());
        }
        return literales;
    };
    const auto literal = [&](qsizetype i, char16_t clase, const RawTok& tok) {
        clases[c++] = clase;
        toks[k] = tok;
        valor[k++] = i;
    };
    const auto palabra = [&](qsizetype i, const QString& texto) {
        // Room for the keyword and one character for each value after it.
        const qsizetype falta = c + texto.size() + 2 + (n - i - 1);
        if (clases.size() < falta) clases.resize(falta);
        clases[c++] = u'K';
        std::copy_n(reinterpret_cast<const char16_t*>(texto.constData()), texto.size(), clases.data() + c);
        c += texto.size();
        clases[c++] = u'\0';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const ValorSql& v = valores[i];
        switch (v.clase()) {
            case ValorSql::Clase::Nulo:
                palabra(i, v.texto());
                break;
            case ValorSql::Clase::Texto:
                literal(i, u'S', RawTok{});
                break;
            case ValorSql::Clase::Entero:
            case ValorSql::Clase::Real:
                literal(i, v.negativo() ? u'M' : u'N', RawTok{});
                break;
            case ValorSql::Clase::Sql: {
                const RawTok t = literalToken(v.texto());
                switch (t.type) {
                    case T::String:
                        literal(i, u'S', t);
                        break;
                    case T::Number:
                        literal(i, v.texto().front() == u'-' ? u'M' : u'N', t);
                        break;
                    case T::Word:
                        palabra(i, v.texto());
                        break;
                    default:
                        return false;
                }
                break;
            }
        }
    }
    toks.resize(k);
    valor.resize(k);
    clases.resize(c);
    const QString kinds = QString::fromRawData(reinterpret_cast<const QChar*>(clases.constData()), clases.size());
    std::shared_ptr<const Shape>& shape = out.shape;
    bool known = false;
    {
        QMutexLocker lock(&mutex);
        if (lastFormaKnown && kinds == lastKinds && forma == lastForma) {
            shape = lastFormaShape;
            known = true;
        } else if (auto it = formas.constFind(forma + QChar(0) + kinds); it != formas.constEnd()) {
            shape = *it;
            known = true;
            lastForma = forma;
            lastKinds = QString(kinds.constData(), kinds.size());
            lastFormaShape = shape;
            lastFormaKnown = true;
        }
    }
    if (!known) {
        // Read once whole: the values must stand in the text as the literals
        // (and keywords) they are, each a token of its own, and the text
        // hold no literal besides them; its shape then serves every text
        // with these places and kinds of values.
        const QStringList& textos = escritos();
        QVarLengthArray<qsizetype, 64> at;
        const QString text = withValues(forma, textos, &at);
        Scan<false> all;
        tokenize(QStringView(text), all);
        bool fits = at.size() == textos.size() && statementRanges(text, all.toks).size() == 1;
        qsizetype k = 0;
        bool afterLike = false;
        for (const RawTok& t : all.toks) {
            if (!fits) break;
            const bool literal = t.type == T::String || t.type == T::Number;
            while (k < at.size() && at[k] < t.pos) {
                fits = false;  // a value that is no token of its own
                ++k;
            }
            if (k < at.size() && at[k] == t.pos) {
                // A pattern after LIKE may make a shape of its own by what it
                // begins with: such a value is not given apart.
                fits = t.len == textos[k].size() && t.type == literalToken(textos[k]).type && !afterLike;
                ++k;
            } else if (literal) {
                fits = false;  // a literal of the text itself
            }
            afterLike =
                t.type == T::Word && QStringView(text).mid(t.pos, t.len).compare(u"LIKE", Qt::CaseInsensitive) == 0;
        }
        fits = fits && k == at.size();
        if (fits) {
            const QString key = all.keyText();
            QMutexLocker lock(&mutex);
            if (auto* found = cache.find(key)) shape = *found;
        }
        if (fits && !shape) {
            auto made = std::make_shared<Shape>();
            made->key = QString(all.keyText().constData(), all.key.size());
            made->run = buildTemplate(text, all.toks, dateColumns, textColumns);
            if (hasBounds(made->run)) made->shown = buildTemplate(text, all.toks, dateColumns, {});
            shape = std::move(made);
            QMutexLocker lock(&mutex);
            cache.insert(shape->key, shape, shape->key.size(), [](auto&) {});
            ++rewrites;
        }
        {
            QMutexLocker lock(&mutex);
            if (formas.size() >= kFormasLimit) formas.clear();
            formas.insert(forma + QChar(0) + kinds, shape);
            lastForma = forma;
            lastKinds = QString(kinds.constData(), kinds.size());
            lastFormaShape = shape;
            lastFormaKnown = true;
        }
    }
    return shape != nullptr;
}

// The value the engine is given for parameter `p`, value `v` of the
// statement: a text (made a stored date where a date column takes it), a
// whole number, a double; SQL written by hand (token `tok`) is read as its
// literal. `destino` takes it as texto (the value's own text), textoPropio
// (a text made for it), entero, real or variante.
// isoDateText of a text value: a posting gives every row the same date, so
// the text read last on this thread (and what it read as) is kept.
QString isoDeValor(const QString& texto) {
    thread_local QString ultimo;
    thread_local QString iso;
    thread_local bool leido = false;
    if (!leido || texto.size() != ultimo.size() || texto != ultimo) {
        iso = isoDateText(texto);
        ultimo = texto;
        leido = true;
    }
    return iso;
}

template <typename Destino>
void valorDeParametro(const ParamRef& p, const ValorSql& v, const RawTok& tok, Destino& destino) {
    switch (v.clase()) {
        case ValorSql::Clase::Texto:
            if (p.bound != Bound::None) return destino.variante(likeBound(v.texto(), p.bound));
            if (p.date) {
                QString iso = isoDeValor(v.texto());
                if (!iso.isNull()) return destino.textoPropio(std::move(iso));
            }
            return destino.texto(v.texto());
        case ValorSql::Clase::Entero:
        case ValorSql::Clase::Real: {
            if (p.date) {
                QString iso = isoDateText(v.literal());
                if (!iso.isNull()) return destino.textoPropio(std::move(iso));
            }
            if (v.clase() == ValorSql::Clase::Entero) return destino.entero(v.entero());
            return destino.real(v.real());
        }
        default:
            return destino.variante(paramOf(p, LiteralOf{QStringView(v.texto()), tok}, false));
    }
}

QVector<SqliteStatement> SqliteDialect::adaptValues(const QString& forma, const QVector<ValorSql>& valores) const {
    FormaDeValores f;
    if (!d->shapeOfValues(forma, valores, f)) {
        QStringList literales;
        literales.reserve(valores.size());
        for (const ValorSql& v : valores) literales.append(v.literal());
        return statements(withValues(forma, literales, nullptr), false, false);
    }
    struct AVariante {
        QVariant v;
        void texto(const QString& t) { v = t; }
        void textoPropio(QString&& t) { v = std::move(t); }
        void entero(qint64 n) { v = qlonglong(n); }
        void real(double x) { v = x; }
        void variante(QVariant&& x) { v = std::move(x); }
    };
    const auto param = [&](const ParamRef& p) -> QVariant {
        AVariante a;
        valorDeParametro(p, valores[f.valor[p.literal]], f.toks[p.literal], a);
        return std::move(a.v);
    };
    const auto inlined = [&](int k) -> QString {
        const ValorSql& v = valores[f.valor[k]];
        return v.clase() == ValorSql::Clase::Sql ? v.texto() : v.literal();
    };
    return fillStatements(f.shape->run, param, inlined);
}

bool SqliteDialect::adaptValuesPlain(const QString& forma, const QVector<ValorSql>& valores, QString& sql,
                                     ParametrosMotor& parametros) const {
    FormaDeValores f;
    if (!d->shapeOfValues(forma, valores, f)) return false;
    const BatchTemplate& run = f.shape->run;
    if (run.size() != 1) return false;
    const StatementTemplate& st = run.front();
    if (st.kind != SqliteStatement::Kind::Sql || st.branch != SqliteStatement::Branch::Always || !st.inlined.isEmpty())
        return false;
    using Tipo = ParametrosMotor::Valor::Tipo;
    struct AMotor {
        ParametrosMotor& todos;
        ParametrosMotor::Valor& m;
        void texto(const QString& t) {
            m.tipo = Tipo::Texto;
            m.texto = &t;
        }
        void textoPropio(QString&& t) {
            m.tipo = Tipo::Texto;
            m.texto = nullptr;
            m.entero = todos.textos.size();
            todos.textos.append(std::move(t));
        }
        void entero(qint64 n) {
            m.tipo = Tipo::Entero;
            m.entero = n;
        }
        void real(double x) {
            m.tipo = Tipo::Real;
            m.real = x;
        }
        void variante(QVariant&& x) {
            m.tipo = Tipo::Variante;
            m.entero = todos.variantes.size();
            todos.variantes.append(std::move(x));
        }
    };
    parametros.valores.resize(st.params.size());
    for (qsizetype i = 0; i < st.params.size(); ++i) {
        const ParamRef& p = st.params[i];
        AMotor a{parametros, parametros.valores[i]};
        valorDeParametro(p, valores[f.valor[p.literal]], f.toks[p.literal], a);
    }
    sql = st.sql;
    return true;
}

QString SqliteDialect::literal(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("NULL");
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toString();
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return u'\'' + value.toString().replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    }
}

QString SqliteDialect::adaptText(const QString& serverSql) const {
    QStringList parts;
    for (const SqliteStatement& st : statements(serverSql, false, true)) {
        QString text;
        const QString& sql = st.sql;
        QChar quote;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            const QChar c = sql[i];
            if (!quote.isNull()) {
                text.append(c);
                if (c == quote) quote = QChar();
                continue;
            }
            if (c == u'[' || c == u'"') {
                quote = (c == u'[') ? QChar(u']') : c;
                text.append(c);
                continue;
            }
            if (c == u'?' && i + 1 < sql.size() && digitAt(sql[i + 1].unicode())) {
                qsizetype j = i + 1;
                while (j < sql.size() && digitAt(sql[j].unicode())) ++j;
                const int n = QStringView(sql).mid(i + 1, j - i - 1).toInt();
                text.append(n >= 1 && n <= st.params.size() ? literal(st.params[n - 1]) : sql.mid(i, j - i));
                i = j - 1;
                continue;
            }
            text.append(c);
        }
        parts.push_back(text);
    }
    return parts.join(QStringLiteral(";\n"));
}

int SqliteDialect::rewriteCount() const {
    QMutexLocker lock(&d->mutex);
    return d->rewrites;
}

QString nombresAdminServidor(const QString& serverSql, const QString& baseAdmin) {
    Scan<false> scan;
    tokenize(QStringView(serverSql), scan);
    QString out;
    qsizetype copied = 0;
    for (const RawTok& t : scan.toks) {
        if (t.type != T::Word || t.len <= 7) continue;
        const QStringView name = QStringView(serverSql).mid(t.pos, t.len);
        if (!name.startsWith(u"@ADMIN_", Qt::CaseInsensitive)) continue;
        if (out.isNull()) out.reserve(serverSql.size() + 32);
        out += QStringView(serverSql).mid(copied, t.pos - copied);
        out += baseAdmin;
        out += u".dbo.";
        out += name.mid(7);
        copied = t.pos + t.len;
    }
    if (out.isNull()) return serverSql;
    out += QStringView(serverSql).mid(copied);
    return out;
}

namespace {
// A name token as the engine reads it: brackets or quotes taken off.
QString bareName(const Tok& t) {
    if (t.type != T::Quoted) return t.text;
    const QString inner = t.text.mid(1, t.text.size() - 2);
    return t.text.startsWith(u'[') ? QString(inner).replace(QStringLiteral("]]"), QStringLiteral("]"))
                                   : QString(inner).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The table column one item of a select list reads: "a", "t.a", "[a] AS b",
// "a b"; "*" for "*" or "t.*"; empty for anything else.
QString itemColumn(const Toks& v, qsizetype from, qsizetype to) {
    qsizetype i = from;
    QString last;
    for (;;) {
        if (i < to && isOp(v, i, u"*")) {
            last = QStringLiteral("*");
            ++i;
            break;
        }
        if (i >= to || !isIdent(v[size_t(i)]) || v[size_t(i)].text.startsWith(u'@')) return QString();
        last = bareName(v[size_t(i)]);
        ++i;
        if (!isType(v, i, T::Dot)) break;
        ++i;
    }
    if (i == to) return last;
    if (last == u"*") return QString();
    if (isW(v, i, u"AS")) ++i;
    return i + 1 == to && (isIdent(v[size_t(i)]) || v[size_t(i)].type == T::String) ? last : QString();
}
}  // namespace

bool selectDeUnaTabla(const QString& serverSql, SelectDeUnaTabla* out) {
    Scan<false> scan;
    const QStringView s(serverSql);
    tokenize(s, scan);
    const Toks v = sourceTokens(s, scan.toks);
    qsizetype n = count(v);
    while (n > 0 && v[size_t(n - 1)].type == T::Semi) --n;
    if (!isW(v, 0, u"SELECT")) return false;
    qsizetype i = 1;
    if (isW(v, i, u"ALL")) ++i;
    if (isW(v, i, u"DISTINCT")) return false;
    if (isW(v, i, u"TOP")) {
        ++i;
        if (isType(v, i, T::LParen)) {
            i = matchForward(v, i);
            if (i < 0) return false;
            ++i;
        } else if (isType(v, i, T::Number)) {
            ++i;
        } else {
            return false;
        }
        if (isW(v, i, u"PERCENT") || isW(v, i, u"WITH")) return false;
    }
    // The select list, item by item, up to its FROM.
    SelectDeUnaTabla found;
    qsizetype item = i;
    for (;; ++i) {
        if (i >= n || v[size_t(i)].type == T::Semi || v[size_t(i)].type == T::RParen || isW(v, i, u"INTO"))
            return false;
        if (v[size_t(i)].type == T::LParen) {
            i = matchForward(v, i);
            if (i < 0 || i >= n) return false;
            continue;
        }
        if (v[size_t(i)].type == T::Comma || isW(v, i, u"FROM")) {
            if (i == item) return false;
            found.columnas.append(itemColumn(v, item, i));
            item = i + 1;
            if (isW(v, i, u"FROM")) break;
        }
    }
    found.finLista = scan.toks[size_t(i)].pos;
    ++i;
    // One table: a name of up to three parts ("db..t" leaves the schema out),
    // an alias and table hints.
    for (;;) {
        if (i >= n || !isIdent(v[size_t(i)])) return false;
        found.tabla.append(bareName(v[size_t(i)]));
        ++i;
        if (!isType(v, i, T::Dot)) break;
        ++i;
        if (isType(v, i, T::Dot) && found.tabla.size() == 1) {
            found.tabla.append(QString());
            ++i;
        }
        if (found.tabla.size() >= 3) return false;
    }
    bool alias = false;
    for (;;) {
        const bool hintWith = isW(v, i, u"WITH") && isType(v, i + 1, T::LParen);
        if (hintWith || isType(v, i, T::LParen)) {
            i = matchForward(v, hintWith ? i + 1 : i);
            if (i < 0) return false;
            ++i;
        } else if (!alias && isW(v, i, u"AS") && i + 1 < n && isIdent(v[size_t(i + 1)])) {
            alias = true;
            i += 2;
        } else if (!alias && i < n && isIdent(v[size_t(i)])) {
            alias = true;
            ++i;
        } else {
            break;
        }
    }
    // Then only a condition and an order: nothing that brings other rows.
    if (i < n && !isW(v, i, u"WHERE") && !isW(v, i, u"ORDER")) return false;
    static const QSet<QString> others = {
        QStringLiteral("JOIN"),    QStringLiteral("APPLY"),  QStringLiteral("GROUP"),     QStringLiteral("HAVING"),
        QStringLiteral("UNION"),   QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("FOR"),
        QStringLiteral("COMPUTE"), QStringLiteral("INTO"),   QStringLiteral("SELECT"),
    };
    for (; i < n; ++i) {
        const Tok& t = v[size_t(i)];
        if (t.type == T::LParen) {
            i = matchForward(v, i);
            if (i < 0) return false;
        } else if (t.type == T::Semi || t.type == T::RParen || (t.type == T::Word && others.contains(t.up))) {
            return false;
        }
    }
    *out = std::move(found);
    return true;
}

}  // namespace Db
