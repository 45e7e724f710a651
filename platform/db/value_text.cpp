#include "platform/db/value_text.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Db {

QString numberText(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string_view text(buf, r.ptr - buf);
    if (text.find('e') != std::string_view::npos) {
        // Spell out the digits: as many decimals as the 15 significant digits need.
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, 14 - magnitude);
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        text = std::string_view(buf, r.ptr - buf);
        if (text.find('.') != std::string_view::npos) {
            while (text.back() == '0') text.remove_suffix(1);
            if (text.back() == '.') text.remove_suffix(1);
        }
    }
    if (text == "-0") return QStringLiteral("0");
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

namespace {
bool makeDateTime(int y, int mo, int d, int h, int mi, int sec, int ms, QDateTime* out) {
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) return false;
    *out = QDateTime(date, time);
    return true;
}
}  // namespace

bool parseStoredDate(const QString& text, QDateTime* out) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?\s*$)"));
    const auto m = iso.match(text);
    if (!m.hasMatch()) return false;
    int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt();
    return makeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(6).toInt(), ms, out);
}

bool parseDateText(const QString& text, QDateTime* out) {
    static const QRegularExpression dmy(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = dmy.match(text);
    if (!m.hasMatch()) return parseStoredDate(text, out);
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;
    return makeDateTime(year, m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(6).toInt(), 0, out);
}

}  // namespace Db
