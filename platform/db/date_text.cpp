/*
 * Turns date text in several spellings into one fixed 19-character form, or a null QString when
 * the text is no date. isoDateText tries the trimmed text as a bare time, then picks a date layout
 * from its run of leading digits. The readers share one position that each moves forward, so
 * readTime goes on where the date ended. The calendar and clock checks come before isoText, which
 * checks nothing itself.
 */
#include "platform/db/date_text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Db {
namespace {

// Reads up to maxDigits digits at pos; -1 when there is none.
int readNumber(QStringView s, qsizetype& pos, int maxDigits) {
    int value = 0;
    int digits = 0;
    // isDigit also accepts digits of other scripts, and subtracting '0' is right only for the
    // ASCII ones. The cap on digits lets "20240131" be read as 4, 2 and 2.
    while (pos < s.size() && digits < maxDigits && s[pos].isDigit() && s[pos].unicode() < 128) {
        value = value * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Looks ahead without moving pos and without a cap, so a run too long for its place can be told
// apart before it is read.
int countDigits(QStringView s, qsizetype pos) {
    int n = 0;
    while (pos + n < s.size() && s[pos + n].unicode() >= '0' && s[pos + n].unicode() <= '9') ++n;
    return n;
}

bool isDateSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

// The time part after the date: " hh:mm[:ss[.fff]]" with an optional AM/PM
// marker ("AM", "a.m.", "a. m.", ...). Empty text means midnight.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool readTime(QStringView s, qsizetype pos, TimeOfDay& time) {
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'T')) ++pos;
    if (pos == s.size()) {
        time = TimeOfDay();
        return true;
    }
    const int h = readNumber(s, pos, 2);
    if (h < 0 || pos >= s.size() || s[pos] != u':') return false;
    ++pos;
    const int m = readNumber(s, pos, 2);
    if (m < 0) return false;
    int sec = 0;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        sec = readNumber(s, pos, 2);
        if (sec < 0) return false;
        if (pos < s.size() && s[pos] == u'.') {  // fractions of a second are dropped
            ++pos;
            // At most nine digits: a tenth would fall into the marker text below and fail the
            // whole time.
            if (readNumber(s, pos, 9) < 0) return false;
        }
    }
    // Spaces and dots are dropped and letters raised, so "p. m." compares as "PM"; trailing blanks
    // leave it empty, meaning a 24-hour time.
    QString rest;
    for (; pos < s.size(); ++pos)
        if (s[pos] != u' ' && s[pos] != u'.') rest.append(s[pos].toUpper());
    int hour = h;
    if (rest == u"PM") {
        if (hour < 1 || hour > 12) return false;
        // The remainder handles twelve: 12 PM stays 12, while 1 PM becomes 13. Below, 12 AM
        // becomes 0.
        hour = hour % 12 + 12;
    } else if (rest == u"AM") {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12;
    } else if (!rest.isEmpty()) {
        return false;
    }
    if (!QTime::isValid(hour, m, sec)) return false;
    time = {hour, m, sec};
    return true;
}

bool hasChar(QStringView s, char16_t c) {
    for (QChar ch : s)
        if (ch == c) return true;
    return false;
}

// Writes n as `width` digits (zero-padded) at out.
QChar* putDigits(QChar* out, int n, int width) {
    // Filled from the right, so 7 in width 2 gives "07"; digits beyond the width would be lost.
    for (int k = width - 1; k >= 0; --k) {
        out[k] = QChar(char16_t(u'0' + n % 10));
        n /= 10;
    }
    return out + width;
}

// "yyyy-MM-dd hh:mm:ss" of a valid date and time, written without the
// locale machinery: every date literal of a statement goes through here.
QString isoText(int year, int month, int day, const TimeOfDay& time) {
    // The 14 digits and 5 separators written below fill all 19 places, which start uninitialised.
    QString out(19, Qt::Uninitialized);
    QChar* p = out.data();
    p = putDigits(p, year, 4);
    *p++ = u'-';
    p = putDigits(p, month, 2);
    *p++ = u'-';
    p = putDigits(p, day, 2);
    *p++ = u' ';
    p = putDigits(p, time.hour, 2);
    *p++ = u':';
    p = putDigits(p, time.minute, 2);
    *p++ = u':';
    putDigits(p, time.second, 2);
    return out;
}

}  // namespace

QString isoDateText(QStringView text, bool monthFirst) {
    const QStringView s = text.trimmed();
    // The server reads an empty text as its day zero, and a time alone as
    // that time on day zero.
    if (s.isEmpty()) return QStringLiteral("1900-01-01 00:00:00");
    TimeOfDay timeOnly;
    // A colon alone does not make a bare time: "1/2/24 10:30" has one too. With "1-2-24 10:30"
    // readTime fails at the dash and the date layouts below get their turn.
    if (countDigits(s, 0) <= 2 && hasChar(s, u':') && !hasChar(s, u'/') && readTime(s, 0, timeOnly))
        return isoText(1900, 1, 1, timeOnly);
    qsizetype pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    const int lead = countDigits(s, 0);
    if (lead == 4 && s.size() > 4 && s[4] == u'-') {
        // yyyy-MM-dd
        year = readNumber(s, pos, 4);
        ++pos;
        month = readNumber(s, pos, 2);
        if (month < 0 || pos >= s.size() || s[pos] != u'-') return {};
        ++pos;
        day = readNumber(s, pos, 2);
    } else if (lead == 8 && (s.size() == 8 || s[8] == u' ')) {
        // yyyyMMdd
        year = readNumber(s, pos, 4);
        month = readNumber(s, pos, 2);
        day = readNumber(s, pos, 2);
    } else if (lead == 1 || lead == 2) {
        // dd/mm/yy[yy]
        const int first = readNumber(s, pos, 2);
        if (pos >= s.size() || !isDateSeparator(s[pos])) return {};
        // The second separator must equal the first, so "1/2-24" is refused.
        const QChar sep = s[pos++];
        const int second = readNumber(s, pos, 2);
        if (second < 0 || pos >= s.size() || s[pos] != sep) return {};
        ++pos;
        // Counted before reading, since readNumber would take three digits, or the first four of
        // five.
        const int yearDigits = countDigits(s, pos);
        if (yearDigits != 2 && yearDigits != 4) return {};
        year = readNumber(s, pos, 4);
        if (yearDigits == 2) year = fullYear(year);
        // "03/04/24" is 3 April by default and 4 March with monthFirst.
        day = monthFirst ? second : first;
        month = monthFirst ? first : second;
    } else {
        return {};
    }
    if (day < 0) return {};
    // Refuses days the month lacks, such as 31/02, and a month of 13.
    if (!QDate::isValid(year, month, day)) return {};
    TimeOfDay time;
    if (!readTime(s, pos, time)) return {};
    return isoText(year, month, day, time);
}

int fullYear(int twoDigitYear) { return twoDigitYear + (twoDigitYear < 50 ? 2000 : 1900); }

// Without an AM/PM mark in the format, hh runs from 00 to 23. An invalid QDateTime gives an empty
// text.
QString storedDateText(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace Db
