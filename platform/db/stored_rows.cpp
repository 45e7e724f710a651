/*
 * Maps the declared type of a column to the Kind that decides how its stored values are typed, and
 * sorts parameter values into the forms SQLite takes. On reading, typedValue in the header calls
 * intValue, booleanText and dateText for the kinds that need converting. On writing, the answer of
 * paramForm tells whether paramWhole or paramUtf8 fits the value.
 */
#include "platform/db/stored_rows.h"

#include <QDateTime>

#include "platform/db/date_text.h"
#include "platform/db/value_text.h"

namespace Db {

Kind kindOf(const QString& declared) {
    if (declared.isEmpty()) return Kind::None;
    QString t = declared.toLower();
    const qsizetype paren = t.indexOf(u'(');
    if (paren >= 0) t.truncate(paren);
    t = t.trimmed();
    if (t == u"bit") return Kind::Bool;
    if (t.contains(u"date")) return Kind::Date;
    // Tested before the looser "int" below, which "bigint" also contains.
    if (t == u"bigint") return Kind::BigInt;
    if (t.contains(u"int")) return Kind::Int;
    if (t.contains(u"money") || t == u"decimal" || t == u"numeric" || t == u"float" || t == u"real" ||
        t.startsWith(u"double"))
        return Kind::Real;
    if (t.contains(u"char") || t.contains(u"text") || t == u"uniqueidentifier") return Kind::Text;
    if (t.contains(u"binary") || t == u"image" || t == u"blob") return Kind::Blob;
    return Kind::None;
}

QVariant intValue(qlonglong v) {
    // 2147483647 comes back as an int; 2147483648 stays a qlonglong.
    if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
    return QVariant(v);
}

QVariant booleanText(const QString& text) {
    bool ok = false;
    const QString t = text.trimmed();
    // A number decides first: "0.0" is false and "-1" true. Other text is true only as "true" in
    // any case, so an empty one is false.
    const double d = t.toDouble(&ok);
    if (ok) return QVariant(d != 0);
    return QVariant(t.compare(u"true", Qt::CaseInsensitive) == 0);
}

QVariant dateText(const QString& text) {
    QDateTime at;
    if (parseStoredDate(text, &at)) return QVariant(at);
    return QVariant(text);
}

ParamForm paramForm(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return ParamForm::Null;
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return ParamForm::Whole;
        // Unsigned 64-bit values can exceed the qlonglong that paramWhole returns, so they go as
        // reals.
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            return ParamForm::Real;
        case QMetaType::QByteArray:
            return ParamForm::Bytes;
        default:
            return ParamForm::Text;
    }
}

qlonglong paramWhole(const QVariant& v) {
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toLongLong();
}

QByteArray paramUtf8(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return storedDateText(v.toDateTime()).toUtf8();
    // A date without a time is written as midnight of that day.
    if (v.typeId() == QMetaType::QDate) return storedDateText(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
    return v.toString().toUtf8();
}

}  // namespace Db
