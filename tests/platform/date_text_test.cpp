#include "platform/db/date_text.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/value_text.h"

// Date literals of statements in their stored form: every part zero-padded,
// day zero for a time alone, a null text for what is no date.
TEST(DateText, IsoDateTextTable) {
    struct Case {
        const char* text;
        bool monthFirst;
        const char* iso;  // nullptr: no date
    } cases[] = {
        {"05/03/2024 14:30:00", false, "2024-03-05 14:30:00"},
        {"05/03/2024 14:30:00", true, "2024-05-03 14:30:00"},
        {"5/3/24", false, "2024-03-05 00:00:00"},
        {"31/12/99 23:59", false, "1999-12-31 23:59:00"},
        {"05.03.2024 1:2:3", false, "2024-03-05 01:02:03"},
        {"01/01/0005", false, "0005-01-01 00:00:00"},
        {"0999-01-01", false, "0999-01-01 00:00:00"},
        {"2024-3-5 7:05", false, "2024-03-05 07:05:00"},
        {"2024-03-05T14:30:15.123", false, "2024-03-05 14:30:15"},
        {"20240305 10:00", false, "2024-03-05 10:00:00"},
        {"9999-12-31 23:59:59", false, "9999-12-31 23:59:59"},
        {"  07/08/1950  ", false, "1950-08-07 00:00:00"},
        {"", false, "1900-01-01 00:00:00"},
        {"1:05:07 PM", false, "1900-01-01 13:05:07"},
        {"12:00 am", false, "1900-01-01 00:00:00"},
        {"29/02/2023", false, nullptr},
        {"01/01/0000", false, nullptr},
        {"13:00 pm", false, nullptr},
        {"Parte O'Brien", false, nullptr},
    };
    for (const Case& c : cases) {
        const QString iso = Db::isoDateText(QString::fromUtf8(c.text), c.monthFirst);
        if (c.iso)
            EXPECT_EQ(iso, QString::fromUtf8(c.iso)) << c.text;
        else
            EXPECT_TRUE(iso.isNull()) << c.text << " gave " << iso.toStdString();
    }
}

// Dates read back as stored, in the local time of the day written: the
// stored form itself and its shorter and longer forms; a text that looks
// like the stored form but is no date is none.
TEST(DateText, StoredDatesReadBackTable) {
    struct Case {
        const char* text;
        QDateTime at;  // invalid: no date
    } cases[] = {
        {"2026-03-02 14:05:09", QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9))},
        {"2026-03-02", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
        {"2026-03-02T14:05:09", QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9))},
        {"1899-12-30 00:00:00", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"2026-03-02 14:05", QDateTime(QDate(2026, 3, 2), QTime(14, 5))},
        {"2026-3-2 7:05:09.250", QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9, 250))},
        {" 2026-03-02 14:05:09 ", QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9))},
        {"2026-02-30 00:00:00", QDateTime()},
        {"2026-03-02 24:00:00", QDateTime()},
        {"2026-03-02x14:05:09", QDateTime()},
        {"2026/03/02 14:05:09", QDateTime()},
        {"20a6-03-02", QDateTime()},
    };
    for (const Case& c : cases) {
        QDateTime at;
        const bool leida = Db::parseStoredDate(QString::fromUtf8(c.text), &at);
        EXPECT_EQ(leida, c.at.isValid()) << c.text;
        if (c.at.isValid()) {
            EXPECT_EQ(at, c.at) << c.text;
            EXPECT_EQ(at.timeSpec(), Qt::LocalTime) << c.text;
        }
    }
}
