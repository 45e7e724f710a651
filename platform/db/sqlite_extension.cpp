#include "platform/db/sqlite_extension.h"

// Built twice: into the platform library against the engine itself, and into
// the loadable module, where every engine call goes through the routine table
// the loading engine hands over.
#ifdef FERMIAT_SQLITE_LOADABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/date_text.h"
#include "platform/db/texto_plegado.h"

namespace Db {
namespace {

// ---------------------------------------------------------------------------
// Text helpers

// Length of a UTF-8 text without its trailing blanks (the server pads the
// shorter side with blanks before comparing, so they never count).
int lengthWithoutTrailingBlanks(const char* p, int n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
}

bool isAscii(const char* p, int n) {
    // Eight bytes at a time: the pick list's search asks it of every value it reads.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, p + i, 8);
        if (ocho & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

QString withoutAccents(const QString& folded) {
    const QString decomposed = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out;
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// What the order needs of each Latin-1 character: its base letter (case
// folded, accents removed) and its case-folded form. Both are single UTF-16
// units for every Latin-1 character, so comparing these sequences unit by unit
// is comparing the whole folded and unaccented texts.
struct Latin1Keys {
    static constexpr char16_t kOther = 0xFFFF;
    char16_t base[256];
    char16_t folded[256];
    Latin1Keys() {
        for (int c = 0; c < 256; ++c) {
            const QString f = QString(QChar(c)).toCaseFolded();
            const QString b = withoutAccents(f);
            // A character that folds or strips to other than one unit is
            // left to the full comparison.
            const bool single = f.size() == 1 && b.size() == 1;
            folded[c] = single ? f[0].unicode() : kOther;
            base[c] = single ? b[0].unicode() : kOther;
        }
    }
};

const Latin1Keys& latin1Keys() {
    static const Latin1Keys keys;
    return keys;
}

// The next character of a UTF-8 text when it is a Latin-1 one; -1 for any
// other character (or a malformed sequence).
int nextLatin1(const unsigned char* p, int n, int& i) {
    const unsigned char c = p[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c == 0xC2 || c == 0xC3) && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
        const int cp = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F);
        i += 2;
        return cp;
    }
    return -1;
}

// Texts of Latin-1 characters (Spanish text always) are compared here,
// character by character, without building folded copies. Returns false when
// a character outside Latin-1 is met before the order is decided.
bool compareLatin1(const char* a, int na, const char* b, int nb, bool accentSensitive, int* result) {
    const Latin1Keys& keys = latin1Keys();
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    int ia = 0, ib = 0;
    int byCase = 0;  // the first difference of the folded texts
    while (ia < na && ib < nb) {
        const int ca = nextLatin1(pa, na, ia);
        const int cb = nextLatin1(pb, nb, ib);
        if (ca < 0 || cb < 0 || keys.base[ca] == Latin1Keys::kOther || keys.base[cb] == Latin1Keys::kOther)
            return false;
        if (keys.base[ca] != keys.base[cb]) {
            *result = keys.base[ca] < keys.base[cb] ? -1 : 1;
            return true;
        }
        if (byCase == 0 && keys.folded[ca] != keys.folded[cb]) byCase = keys.folded[ca] < keys.folded[cb] ? -1 : 1;
    }
    // The rest of the longer text may hold characters that add nothing to its
    // base form (a combining accent): those are left to the full comparison.
    for (int i = ia; i < na;)
        if (const int c = nextLatin1(pa, na, i); c < 0 || keys.base[c] == Latin1Keys::kOther) return false;
    for (int i = ib; i < nb;)
        if (const int c = nextLatin1(pb, nb, i); c < 0 || keys.base[c] == Latin1Keys::kOther) return false;
    if (ia < na || ib < nb) {
        *result = ia < na ? 1 : -1;
        return true;
    }
    *result = accentSensitive ? byCase : 0;
    return true;
}

// Whether only blanks follow p[from] up to the end.
bool soloBlancosDesde(const char* p, int from, int n) {
    while (from < n && p[from] == ' ') ++from;
    return from == n;
}

}  // namespace

// The order of both collations: letters first by their base letter without
// case, so that accented letters sit beside their plain letter; for the
// accent-sensitive collation an accent then breaks the tie.
int compareTextWhole(const char* a, int na, const char* b, int nb, bool accentSensitive) {
    na = lengthWithoutTrailingBlanks(a, na);
    nb = lengthWithoutTrailingBlanks(b, nb);

    if (isAscii(a, na) && isAscii(b, nb)) {
        const int n = na < nb ? na : nb;
        for (int i = 0; i < n; ++i) {
            const unsigned char ca = asciiLower(static_cast<unsigned char>(a[i]));
            const unsigned char cb = asciiLower(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }

    int latin1 = 0;
    if (compareLatin1(a, na, b, nb, accentSensitive, &latin1)) return latin1;

    const QString fa = QString::fromUtf8(a, na).toCaseFolded();
    const QString fb = QString::fromUtf8(b, nb).toCaseFolded();
    const int byBase = sign(QString::compare(withoutAccents(fa), withoutAccents(fb)));
    if (byBase != 0 || !accentSensitive) return byBase;
    return sign(QString::compare(fa, fb));
}

int compareText(const char* a, int na, const char* b, int nb, bool accentSensitive) {
    // Most keys the engine compares are plain ASCII codes: they are ordered
    // here in one pass, without case, up to the first byte that decides. A
    // byte beyond ASCII met before that goes to the whole routine, since from
    // there an accent, a letter that folds to two or a combining mark may
    // change the order.
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) >= 0x80) return compareTextWhole(a, na, b, nb, accentSensitive);
        if (ca == cb) continue;
        const unsigned char la = asciiLower(ca);
        const unsigned char lb = asciiLower(cb);
        if (la == lb) continue;
        // A blank followed by nothing but blanks ends its text there, and the
        // other text goes on with something else.
        if (ca == ' ' && soloBlancosDesde(a, i, na)) return -1;
        if (cb == ' ' && soloBlancosDesde(b, i, nb)) return 1;
        return la < lb ? -1 : 1;
    }
    // One text begins the other: the rest of the longer one counts unless it
    // is only blanks.
    const bool aMasLargo = na > nb;
    const char* resto = aMasLargo ? a : b;
    const int largo = aMasLargo ? na : nb;
    for (int i = n; i < largo; ++i) {
        const auto c = static_cast<unsigned char>(resto[i]);
        if (c == ' ') continue;
        if (c >= 0x80) return compareTextWhole(a, na, b, nb, accentSensitive);
        return aMasLargo ? 1 : -1;
    }
    return 0;
}

namespace {

int collateCi(void*, int na, const void* a, int nb, const void* b) {
    return compareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb, true);
}

int collateCiAi(void*, int na, const void* a, int nb, const void* b) {
    return compareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb, false);
}

QString textArg(sqlite3_value* v) {
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// ---------------------------------------------------------------------------
// LIKE with the server's rules: % any run, _ one character, [abc], [a-z] and
// [^abc] sets; letter case ignored beyond ASCII; blanks at the end of the
// matched text ignored (blanks at the end of the pattern are not).

// One element of a pattern: one character of the text matched against a
// literal character, any character (_) or a set ([..] from `from` to `to`).
struct LikeAtom {
    enum Kind : quint8 { Literal, Any, Set } kind;
    char32_t c = 0;
    size_t from = 0, to = 0;
};

bool atomMatches(const std::u32string& p, const LikeAtom& a, char32_t ch) {
    switch (a.kind) {
        case LikeAtom::Literal:
            return ch == a.c;
        case LikeAtom::Any:
            return true;
        case LikeAtom::Set:
            break;
    }
    size_t k = a.from;
    bool negate = false;
    if (k < a.to && p[k] == U'^' && a.to > k + 1) {
        negate = true;
        ++k;
    }
    bool found = false;
    for (; k < a.to; ++k) {
        if (k + 2 < a.to && p[k + 1] == U'-') {
            if (ch >= p[k] && ch <= p[k + 2]) found = true;
            k += 2;
        } else if (ch == p[k]) {
            found = true;
        }
    }
    return found != negate;
}

bool segmentMatchesAt(const std::u32string& p, const std::vector<LikeAtom>& atoms, size_t from, size_t to,
                      const std::u32string& t, size_t at) {
    for (size_t k = from; k < to; ++k)
        if (!atomMatches(p, atoms[k], t[at + k - from])) return false;
    return true;
}

// Every atom matches exactly one character, so the pattern is fixed-width
// pieces between runs of %. The first piece is matched at the start, each
// middle one at its leftmost place after the one before (a later place
// never leaves more room), the last one so that only blanks follow it. No
// backtracking and no recursion: time grows with text times pattern, the
// stack stays flat.
bool likeMatch(const std::u32string& p, const std::u32string& t, char32_t esc) {
    std::vector<LikeAtom> atoms;
    std::vector<size_t> pieceEnds;  // where each piece's atoms end; a % between pieces
    atoms.reserve(p.size());
    for (size_t pi = 0; pi < p.size();) {
        const char32_t c = p[pi];
        if (esc != 0 && c == esc && pi + 1 < p.size()) {
            atoms.push_back({LikeAtom::Literal, p[pi + 1]});
            pi += 2;
            continue;
        }
        if (c == U'%') {
            while (pi < p.size() && p[pi] == U'%') ++pi;
            pieceEnds.push_back(atoms.size());
            continue;
        }
        if (c == U'_') {
            atoms.push_back({LikeAtom::Any});
            ++pi;
            continue;
        }
        if (c == U'[') {
            const size_t close = p.find(U']', pi + 1);
            if (close != std::u32string::npos) {
                atoms.push_back({LikeAtom::Set, 0, pi + 1, close});
                pi = close + 1;
                continue;
            }
            // An unclosed bracket stands for itself.
        }
        atoms.push_back({LikeAtom::Literal, c});
        ++pi;
    }
    pieceEnds.push_back(atoms.size());

    // The text may end in blanks that nothing matched.
    size_t lastBlank = t.size();
    while (lastBlank > 0 && t[lastBlank - 1] == U' ') --lastBlank;
    auto endsHere = [&](size_t from, size_t to, size_t earliest) {
        const size_t width = to - from;
        for (size_t end = std::max(lastBlank, earliest + width); end <= t.size(); ++end)
            if (segmentMatchesAt(p, atoms, from, to, t, end - width)) return true;
        return false;
    };
    if (pieceEnds.size() == 1)
        return atoms.size() >= lastBlank && atoms.size() <= t.size() &&
               segmentMatchesAt(p, atoms, 0, atoms.size(), t, 0);

    const size_t first = pieceEnds[0];
    if (first > t.size() || !segmentMatchesAt(p, atoms, 0, first, t, 0)) return false;
    size_t at = first;
    for (size_t k = 1; k + 1 < pieceEnds.size(); ++k) {
        const size_t from = pieceEnds[k - 1], to = pieceEnds[k], width = to - from;
        bool found = false;
        for (; at + width <= t.size(); ++at) {
            if (segmentMatchesAt(p, atoms, from, to, t, at)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        at += width;
    }
    const size_t from = pieceEnds[pieceEnds.size() - 2], to = pieceEnds.back();
    if (from == to) return true;  // the pattern ends in %
    return endsHere(from, to, at);
}

std::u32string foldedUcs4(sqlite3_value* v) {
    const QList<uint> ucs4 = textArg(v).toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (argc == 3) {
        const std::u32string e = foldedUcs4(argv[2]);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e[0];
    }
    const std::u32string pattern = foldedUcs4(argv[0]);
    const std::u32string text = foldedUcs4(argv[1]);
    sqlite3_result_int(ctx, likeMatch(pattern, text, esc) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Functions the adapted statements call.

// getdate(): the local time in the stored form of dates.
void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, storedDateText(QDateTime::currentDateTime()));
}

// len(x): characters without the trailing blanks, as the server counts.
void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = lengthWithoutTrailingBlanks(p, sqlite3_value_bytes(argv[0]));
    int chars = 0;
    for (int i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) ++chars;
    sqlite3_result_int(ctx, chars);
}

void leftFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
    resultText(ctx, textArg(argv[0]).left(qsizetype(n)));
}

void rightFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    resultText(ctx, textArg(argv[0]).right(qsizetype(n)));
}

// charindex(find, text[, start]): 1-based position of find in text from start
// on, letter case ignored; 0 when absent.
void charindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString find = textArg(argv[0]);
    const QString text = textArg(argv[1]);
    sqlite3_int64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1) start = 1;
    if (find.isEmpty()) return sqlite3_result_int(ctx, 0);
    const qsizetype at = text.indexOf(find, qsizetype(start - 1), Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void spaceFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    if (n < 0 || n > 8000) return sqlite3_result_null(ctx);
    resultText(ctx, QString(qsizetype(n), QLatin1Char(' ')));
}

void replicateFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    const QString s = textArg(argv[0]);
    // Compared by division: a large count times the length would overflow.
    if (n < 0 || (!s.isEmpty() && n > 8000 / s.size())) return sqlite3_result_null(ctx);
    resultText(ctx, s.repeated(qsizetype(n)));
}

// upper/lower beyond ASCII, as the server's.
void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// fm_plus(a, b): the server's "+": two texts are joined, otherwise the
// values are added (a text read as a number); a Null gives Null.
void plusFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
    const bool textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    if (textA && textB) {
        const QByteArray joined =
            QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0])) +
            QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        return sqlite3_result_text(ctx, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
    }
    bool isInteger = true;
    sqlite3_int64 ints[2] = {0, 0};
    double reals[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int type = sqlite3_value_type(argv[k]);
        if (type == SQLITE_INTEGER) {
            ints[k] = sqlite3_value_int64(argv[k]);
            reals[k] = double(ints[k]);
        } else if (type == SQLITE_FLOAT) {
            reals[k] = sqlite3_value_double(argv[k]);
            isInteger = false;
        } else {
            const QString text = textArg(argv[k]).trimmed();
            bool ok = false;
            ints[k] = text.toLongLong(&ok);
            if (ok) {
                reals[k] = double(ints[k]);
            } else {
                reals[k] = text.toDouble(&ok);
                isInteger = false;
                if (!ok) {
                    const QByteArray msg =
                        QStringLiteral("Conversion failed when converting the varchar value '%1' to a number.")
                            .arg(text)
                            .toUtf8();
                    return sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
                }
            }
        }
    }
    sqlite3_int64 sum = 0;
    if (isInteger && !__builtin_add_overflow(ints[0], ints[1], &sum)) return sqlite3_result_int64(ctx, sum);
    sqlite3_result_double(ctx, reals[0] + reals[1]);
}

bool monthFirstStyle(int style) {
    const int s = style % 100;
    return s == 1 || s == 10 || s == 7 || s == 0 || s == 9;
}

// fm_todate(x[, style]): a value converted to the stored form of dates.
void todateFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        // A number counts days since 1900-01-01, as on the server.
        const double days = sqlite3_value_double(argv[0]);
        // The server's dates run from 1753 to 9999; outside them (and for a
        // NaN) the day count would not even fit the integer it is cut to.
        if (!(days >= -53690 && days < 2958464))
            return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type datetime.",
                                        -1);
        const qint64 whole = qint64(std::floor(days));
        const QDateTime at = QDateTime(QDate(1900, 1, 1).addDays(whole), QTime(0, 0))
                                 .addMSecs(qint64((days - double(whole)) * 86400000.0 + 0.5));
        return resultText(ctx, storedDateText(at));
    }
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 103;
    const QString iso = isoDateText(textArg(argv[0]), monthFirstStyle(style));
    if (iso.isNull())
        return sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.",
                                    -1);
    resultText(ctx, iso);
}

// fm_datestyle(x, style): a date written in one of the server's styles; any
// other value as text.
void datestyleFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString text = textArg(argv[0]);
    const int type = sqlite3_value_type(argv[0]);
    const QString iso = type == SQLITE_TEXT ? isoDateText(text) : QString();
    if (iso.isNull()) return resultText(ctx, text);
    const QDateTime at = QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QString format;
    switch (sqlite3_value_int(argv[1])) {
        case 1:
            format = QStringLiteral("MM/dd/yy");
            break;
        case 101:
            format = QStringLiteral("MM/dd/yyyy");
            break;
        case 3:
            format = QStringLiteral("dd/MM/yy");
            break;
        case 103:
            format = QStringLiteral("dd/MM/yyyy");
            break;
        case 4:
            format = QStringLiteral("dd.MM.yy");
            break;
        case 104:
            format = QStringLiteral("dd.MM.yyyy");
            break;
        case 5:
            format = QStringLiteral("dd-MM-yy");
            break;
        case 105:
            format = QStringLiteral("dd-MM-yyyy");
            break;
        case 8:
        case 108:
            format = QStringLiteral("hh:mm:ss");
            break;
        case 11:
            format = QStringLiteral("yy/MM/dd");
            break;
        case 111:
            format = QStringLiteral("yyyy/MM/dd");
            break;
        case 12:
            format = QStringLiteral("yyMMdd");
            break;
        case 112:
            format = QStringLiteral("yyyyMMdd");
            break;
        case 23:
            format = QStringLiteral("yyyy-MM-dd");
            break;
        case 20:
        case 120:
            format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            break;
        case 21:
        case 121:
            format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
            break;
        default:
            format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            break;
    }
    resultText(ctx, at.toString(format));
}

// 1 while no transaction is open on the connection, 0 inside one: a client
// that reaches the engine through a driver learns from it whether a failure
// ended the transaction.
void autocommitFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, sqlite3_get_autocommit(sqlite3_context_db_handle(ctx)) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The pick list's search

// Whether the ASCII text holds the folded ASCII needle, case ignored.
bool asciiContains(const char* text, int n, const QByteArray& needle) {
    const int m = int(needle.size());
    if (m == 0) return true;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* nd = reinterpret_cast<const unsigned char*>(needle.constData());
    // A letter's two cases differ only in bit 0x20: one test finds either.
    const unsigned char primera = nd[0];
    const unsigned char mascara = primera >= 'a' && primera <= 'z' ? 0x20 : 0;
    for (int i = 0; i + m <= n; ++i) {
        if ((t[i] | mascara) != primera) continue;
        int k = 1;
        while (k < m && asciiLower(t[i + k]) == nd[k]) ++k;
        if (k == m) return true;
    }
    return false;
}

// The letter U+00C0..U+00FF folds to, without case or accent; 0 for those
// that are not a plain letter with a mark (Æ, ß, Ø, ×, ...).
constexpr char kLatin1Plain[] = "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";

// The text folded to ASCII as the pick list folds it, for texts whose only
// letters beyond ASCII are Latin-1 letters with a mark, or marks alone; false
// for any other, which takes the general fold.
bool foldLatin1(const char* p, int n, QByteArray& out) {
    // Written through a pointer: the fold is never longer than the text, and
    // the search folds every row it reads.
    out.resize(n);
    char* o = out.data();
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            *o++ = char(asciiLower(c));
            continue;
        }
        if (i + 1 >= n) return false;
        const auto c2 = static_cast<unsigned char>(p[i + 1]);
        if (c == 0xC3 && c2 >= 0x80 && c2 <= 0xBF) {
            const char plain = kLatin1Plain[c2 - 0x80];
            if (!plain) return false;
            *o++ = plain;
        } else if (!(c == 0xCC && c2 >= 0x80 && c2 <= 0xBF) && !(c == 0xCD && c2 >= 0x80 && c2 <= 0xAF)) {
            return false;  // not a combining mark (U+0300..U+036F), which the fold drops
        }
        ++i;
    }
    out.truncate(o - out.data());
    return true;
}

bool isDigits(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// How the connection's main file stores texts ("UTF-8", "UTF-16le", ...).
QByteArray encodingOf(sqlite3* db) {
    QByteArray encoding;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        encoding = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return encoding;
}

struct SearchNeedle {
    QString folded;
    bool ascii = false;
    QByteArray asciiText;
    QByteArray separator;
    bool flagWord = false;
    bool utf8 = false;   // the file stores texts as UTF-8
    QByteArray folding;  // room for a value being folded
};

// Whether a value shown as the bytes p..p+len (UTF-8) holds the needle.
bool holds(SearchNeedle& n, const char* p, int len) {
    // The fold keeps every ASCII character of the text, lowered, in its
    // place among its neighbours, and a byte beyond ASCII never equals one
    // of an ASCII needle: a match in the text as stored is a match in its
    // fold, and only a text with other characters needs folding.
    if (n.ascii && asciiContains(p, len, n.asciiText)) return true;
    if (isAscii(p, len)) return false;
    if (n.ascii && foldLatin1(p, len, n.folding))
        return asciiContains(n.folding.constData(), int(n.folding.size()), n.asciiText);
    return TextoPlegado(QString::fromUtf8(p, len)).contains(n.folded);
}

// A number as the list shows it (up to 15 digits, the list's decimal separator).
[[gnu::noinline]] bool floatHolds(SearchNeedle& n, double d) {
    char buf[64] = "0";
    int len = 1;
    if (d != 0.0 && std::isfinite(d)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        len = ec == std::errc() ? int(end - buf) : 1;
        if (len == 2 && std::memcmp(buf, "-0", 2) == 0) len = 1, buf[0] = '0';
    }
    QByteArray shown = QByteArray(buf, len).toUpper();
    shown.replace('.', n.separator);
    return holds(n, shown.constData(), int(shown.size()));
}

// A stored date "yyyy-MM-dd[ hh:mm:ss]" is shown day first.
[[gnu::noinline]] bool dateHolds(SearchNeedle& n, const char* p, int len) {
    QByteArray shown = QByteArray(p + 8, 2) + '/' + QByteArray(p + 5, 2) + '/' + QByteArray(p, 4);
    if (len >= 19) shown += ' ' + QByteArray(p + 11, 8);
    return holds(n, shown.constData(), int(shown.size()));
}

[[gnu::noinline]] SearchNeedle* newNeedle(sqlite3_context* ctx, sqlite3_value** argv) {
    auto* n = new SearchNeedle;
    n->folded = textArg(argv[0]);
    const QByteArray utf8 = n->folded.toUtf8();
    n->ascii = isAscii(utf8.constData(), int(utf8.size()));
    if (n->ascii) n->asciiText = utf8;
    n->separator = textArg(argv[1]).toUtf8();
    // A flag column is shown as "Sí"/"No" (folded "si"/"no").
    n->flagWord = QStringLiteral("si").contains(n->folded) || QStringLiteral("no").contains(n->folded);
    n->utf8 = encodingOf(sqlite3_context_db_handle(ctx)) == "UTF-8";
    sqlite3_set_auxdata(ctx, 0, n, [](void* p) { delete static_cast<SearchNeedle*>(p); });
    return static_cast<SearchNeedle*>(sqlite3_get_auxdata(ctx, 0));
}

// fm_contiene(needle, separator, v1, v2, ...): 1 when any value, as the pick
// list shows it, holds the needle (already without case or accents). Numbers
// are written with the list's decimal separator and stored dates as
// dd/mm/yyyy as well as stored, so the rows it keeps are never fewer than the
// list's own comparison keeps; the list still compares what it shows.
void containsFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2) return sqlite3_result_error(ctx, "fm_contiene needs a text and a separator", -1);
    // The needle is read once per statement, not once per row.
    auto* n = static_cast<SearchNeedle*>(sqlite3_get_auxdata(ctx, 0));
    if (!n && !(n = newNeedle(ctx, argv))) return sqlite3_result_error_nomem(ctx);
    for (int i = 2; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER: {
                if (n->flagWord) return sqlite3_result_int(ctx, 1);
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                if (holds(*n, p, sqlite3_value_bytes(v))) return sqlite3_result_int(ctx, 1);
                break;
            }
            case SQLITE_FLOAT:
                if (floatHolds(*n, sqlite3_value_double(v))) return sqlite3_result_int(ctx, 1);
                break;
            case SQLITE_TEXT: {
                // A UTF-8 file's text as stored, without the copy that
                // ending it with a zero would take.
                const char* p = n->utf8 ? static_cast<const char*>(sqlite3_value_blob(v))
                                        : reinterpret_cast<const char*>(sqlite3_value_text(v));
                const int len = sqlite3_value_bytes(v);
                if (holds(*n, p, len)) return sqlite3_result_int(ctx, 1);
                if (len >= 10 && p[4] == '-' && p[7] == '-' && isDigits(p, 4) && isDigits(p + 5, 2) &&
                    isDigits(p + 8, 2) && dateHolds(*n, p, len))
                    return sqlite3_result_int(ctx, 1);
                break;
            }
            default:  // a blob is left to the list's own comparison
                return sqlite3_result_int(ctx, 1);
        }
    }
    sqlite3_result_int(ctx, 0);
}

// fm_plegado(x): the text as the pick list compares it, without case or
// accents; Null stays Null. The index of the list's search holds texts so.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    QByteArray folded;
    if (foldLatin1(p, n, folded))
        return sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
    resultText(ctx, TextoPlegado(QString::fromUtf8(p, n)));
}

struct FunctionDef {
    const char* name;
    int args;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

const FunctionDef kFunctions[] = {
    {"like", 2, true, likeFunction},
    {"like", 3, true, likeFunction},
    {"getdate", 0, false, getdateFunction},
    {"len", 1, true, lenFunction},
    {"fm_left", 2, true, leftFunction},
    {"fm_right", 2, true, rightFunction},
    {"charindex", 2, true, charindexFunction},
    {"charindex", 3, true, charindexFunction},
    {"space", 1, true, spaceFunction},
    {"replicate", 2, true, replicateFunction},
    {"upper", 1, true, upperFunction},
    {"lower", 1, true, lowerFunction},
    {"fm_plus", 2, true, plusFunction},
    {"fm_todate", 1, true, todateFunction},
    {"fm_todate", 2, true, todateFunction},
    {"fm_datestyle", 2, true, datestyleFunction},
    {"fm_autocommit", 0, false, autocommitFunction},
    {"fm_contiene", -1, true, containsFunction},
    {"fm_plegado", 1, true, foldFunction},
};

}  // namespace

int registerSqliteExtension(sqlite3* db) {
    // The engine's Bloom filters (3.38 on) hash a text by its length, so a
    // join or an automatic index would miss 'PE' against 'PE  ', which our
    // collations hold equal. They are switched off on every connection.
    constexpr int kBloomFilter = 0x00080000;
    constexpr int kBloomPulldown = 0x00100000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilter | kBloomPulldown);

    int rc = sqlite3_create_collation_v2(db, "CI", SQLITE_UTF8, nullptr, collateCi, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_create_collation_v2(db, "Latin1_General_CI_AI", SQLITE_UTF8, nullptr, collateCiAi, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const FunctionDef& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace Db
