#pragma once

#include <QString>
#include <QStringView>

class QDateTime;

namespace Db {

// The stored form "yyyy-MM-dd hh:mm:ss" of a date written as the program
// writes dates in statement text: "dd/mm/yy" or "dd/mm/yyyy" (also with "-" or
// "." between the parts), optionally followed by "hh:mm" or "hh:mm:ss" and
// AM/PM; ISO "yyyy-MM-dd[ hh:mm[:ss]]" and "yyyyMMdd" are normalised too.
// Two-digit years 00-49 are 2000-2049 and 50-99 are 1950-1999, as the server
// reads them. An empty text is the server's day zero "1900-01-01 00:00:00",
// and a time alone is that time on day zero. A text that is no valid date
// gives a null QString.
QString isoDateText(QStringView text, bool monthFirst = false);

// The year a two-digit year stands for, as the server reads it and every
// typed date is read: 00-49 are 2000-2049, 50-99 are 1950-1999.
int fullYear(int twoDigitYear);

// The stored form "yyyy-MM-dd hh:mm:ss" of a date and time.
QString storedDateText(const QDateTime& at);

}  // namespace Db
