#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <climits>

#include "platform/db/backend.h"

// Values as SQLite holds them (a storage class, a number or bytes), and how
// a result column turns them into the values callers get. Shared by the
// engines that read SQLite files, embedded or through a driver, so that
// both give the same value for the same field.
namespace Db {

// How a declared column type is read and written.
enum class Kind { None, Text, Bool, Date, Int, BigInt, Real, Blob };

// The kind of a declared type ("varchar(25)", "money", "bit"); None for an
// empty or unknown one.
Kind kindOf(const QString& declared);

QVariant intValue(qlonglong v);

// A value copied out of a statement: its storage class, its number, or its
// bytes in a buffer shared by a batch of rows.
struct StoredCell {
    int storage = SQLITE_NULL;
    qlonglong number = 0;
    double floating = 0;
    qsizetype at = 0;
    int bytes = 0;
};

// A value as a result row holds it: its storage class, and its number or
// its bytes (text as UTF-8). A row copied out of a statement and a row read
// on the statement itself give the same cell, so the same value.
struct CellView {
    int storage = SQLITE_NULL;
    qlonglong number = 0;
    double floating = 0;
    const char* data = "";  // never null: no bytes is an empty text
    int bytes = 0;
    int type() const { return storage; }
    qlonglong whole() const { return storage == SQLITE_FLOAT ? qlonglong(floating) : number; }
    double real() const {
        if (storage == SQLITE_INTEGER) return double(number);
        if (storage == SQLITE_FLOAT) return floating;
        return QByteArray::fromRawData(data, bytes).toDouble();
    }
    QString text() const {
        // Plain ASCII (codes, most names) is widened as it stands: the same
        // text its UTF-8 reading gives, for a fraction of the work.
        if (bytes > 0) {
            unsigned char any = 0;
            for (int k = 0; k < bytes; ++k) any |= static_cast<unsigned char>(data[k]);
            if (any < 0x80) {
                QString t(bytes, Qt::Uninitialized);
                char16_t* out = reinterpret_cast<char16_t*>(t.data());
                for (int k = 0; k < bytes; ++k) out[k] = static_cast<unsigned char>(data[k]);
                return t;
            }
        }
        return QString::fromUtf8(data, bytes);
    }
    QByteArray blob() const { return QByteArray(data, bytes); }
};

// A cell copied into a batch of rows.
inline CellView keptCell(const StoredCell& c, const QByteArray& buffer) {
    return CellView{c.storage, c.number, c.floating, buffer.constData() + c.at, c.bytes};
}

// The value of a storage class as it stands.
template <typename Cell>
QVariant storageValue(const Cell& cell) {
    switch (cell.type()) {
        case SQLITE_INTEGER:
            return QVariant(cell.whole());
        case SQLITE_FLOAT:
            return QVariant(cell.real());
        case SQLITE_TEXT:
            return QVariant(cell.text());
        case SQLITE_BLOB:
            return QVariant(cell.blob());
        default:
            return QVariant();
    }
}

// A Boolean written as text: a number (non-zero is true), or "true".
QVariant booleanText(const QString& text);

// A date written as text; the text itself when it is not one.
QVariant dateText(const QString& text);

// The value of a result column, typed from its declared type; a Null stays Null.
template <typename Cell>
QVariant typedValue(const Cell& cell, Kind kind) {
    const int storage = cell.type();
    if (storage == SQLITE_NULL) return QVariant();
    switch (kind) {
        case Kind::Bool:
            if (storage == SQLITE_TEXT) return booleanText(cell.text());
            return QVariant(cell.real() != 0);
        case Kind::Date:
            if (storage == SQLITE_TEXT) return dateText(cell.text());
            return storageValue(cell);
        case Kind::Int:
            if (storage == SQLITE_INTEGER) return intValue(cell.whole());
            return storageValue(cell);
        case Kind::BigInt:
            if (storage == SQLITE_INTEGER) return QVariant(cell.whole());
            return storageValue(cell);
        case Kind::Real:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return QVariant(cell.real());
            return storageValue(cell);
        case Kind::Text:
            if (storage == SQLITE_BLOB) return storageValue(cell);
            return QVariant(cell.text());
        case Kind::Blob:
        case Kind::None:
            break;
    }
    return storageValue(cell);
}

// The text of a cell when its typed value is a text (Recordset::TextoCampo),
// without a QVariant around it: stored text of a text, untyped or blob
// column as it stands (typedValue).
template <typename Cell>
bool typedText(const Cell& cell, Kind kind, QString& out) {
    if (cell.type() == SQLITE_TEXT && (kind == Kind::Text || kind == Kind::None || kind == Kind::Blob)) {
        out = cell.text();
        return true;
    }
    const QVariant v = typedValue(cell, kind);
    if (v.typeId() != QMetaType::QString) return false;
    out = v.toString();
    return true;
}

// How a parameter value goes to SQLite: Null, a whole number (a Boolean as
// 0 or 1), a real number, bytes, or text (a date in the stored form).
enum class ParamForm { Null, Whole, Real, Bytes, Text };
ParamForm paramForm(const QVariant& v);
qlonglong paramWhole(const QVariant& v);
QByteArray paramUtf8(const QVariant& v);

// Rows copied out of a result: one cell record per field and one buffer for
// the bytes of every text; a field becomes a typed value only when read.
class StoredRows final : public RowBatch {
public:
    explicit StoredRows(QVector<Kind> kinds) : kinds_(std::move(kinds)) {}

    void addNull() { cells_.append(StoredCell{}); }
    void addInteger(qlonglong v) {
        StoredCell c;
        c.storage = SQLITE_INTEGER;
        c.number = v;
        cells_.append(c);
    }
    void addReal(double v) {
        StoredCell c;
        c.storage = SQLITE_FLOAT;
        c.floating = v;
        cells_.append(c);
    }
    // Text (UTF-8) or a blob: its bytes are copied.
    void addBytes(int storage, const char* p, qsizetype size) {
        StoredCell c;
        c.storage = storage;
        c.at = bytes_.size();
        c.bytes = int(size);
        bytes_.append(p, size);
        cells_.append(c);
    }
    // Every field of a row is added, then the row ends.
    void endRow() { ++rows_; }
    // Forgets the fields added since the last row ended.
    void dropRow() { cells_.resize(qsizetype(rows_) * kinds_.size()); }

    int columnCount() const { return int(kinds_.size()); }
    Kind kind(int column) const { return kinds_[column]; }
    int size() const override { return rows_; }
    QVariant value(int row, int column) const override { return typedValue(cell(row, column), kinds_[column]); }
    bool text(int row, int column, QString& out) const override {
        return typedText(cell(row, column), kinds_[column], out);
    }

private:
    CellView cell(int row, int column) const {
        return keptCell(cells_[qsizetype(row) * kinds_.size() + column], bytes_);
    }

    QVector<Kind> kinds_;
    QVector<StoredCell> cells_;
    QByteArray bytes_;
    int rows_ = 0;
};

// The rows of one query read a batch at a time from a statement of its own,
// which holds a pending result on its connection. Before another statement
// runs there, detach() reads the remaining rows into memory; they come back
// from there, with whatever reading them met.
class StoredRowStream : public RowStream {
public:
    const QVector<ColumnInfo>& columns() const override { return columns_; }

    std::unique_ptr<RowBatch> next(int max, Errors& errors) override {
        for (int i = 0; i < failed_.Count(); ++i) errors.Add(failed_.Item(i));
        failed_.Clear();
        if (pending_) return std::move(pending_);
        auto batch = std::make_unique<StoredRows>(kinds_);
        if (reading()) read(batch.get(), max, errors);
        return batch;
    }

    // Reads the rows left, then lets the statement go.
    void detach() {
        if (!reading()) return;
        if (!pending_) pending_ = std::make_unique<StoredRows>(kinds_);
        read(pending_.get(), INT_MAX, failed_);
    }

protected:
    // Whether the statement still has rows to give.
    virtual bool reading() const = 0;
    // Reads rows until `batch` holds `max` of them or the result ends; at
    // its end, or on a failure (added to `errors`), lets the statement go.
    virtual void read(StoredRows* batch, int max, Errors& errors) = 0;

    QVector<ColumnInfo> columns_;
    QVector<Kind> kinds_;

private:
    std::unique_ptr<StoredRows> pending_;  // rows read ahead when another statement ran
    Errors failed_;                        // what reading ahead met
};

}  // namespace Db
