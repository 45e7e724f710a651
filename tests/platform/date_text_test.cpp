#include "platform/db/date_text.h"

#include <gtest/gtest.h>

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
