#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// Texts of values as the database layer writes and reads them.
namespace Db {

// A number with "." as decimal point, no thousands separators, no exponent,
// at most 15 significant digits and no trailing zeros.
QString numberText(double value);

// Whether a value holds a number (any integer or floating-point type).
bool isNumberValue(const QVariant& value);

// A single-precision value as the double its shortest decimal text reads as
// (0.1f gives 0.1, not the digits its plain widening brings along).
double singleValue(float value);

// The text between two `quote` characters, each one inside it doubled.
QString quotedText(const QString& text, QChar quote);

// The value of a number literal of a statement ("." as decimal point, an
// optional sign and exponent): a whole number when it has no point and no
// exponent and fits in 64 bits, else a double.
QVariant numberLiteralValue(QStringView text);

// A number written as text, by the program or by a person: "." or a lone
// "," (the decimal separator of a "," region) as the decimal point, an
// optional sign and exponent, no thousands separators. False for anything
// else (also a text with both separators, or one that is not finite).
bool parseNumberText(const QString& text, double* out);

// A date as stored: "yyyy-MM-dd hh:mm:ss" (also without seconds, without a
// time, with a "T" or with milliseconds).
bool parseStoredDate(const QString& text, QDateTime* out);

}  // namespace Db
