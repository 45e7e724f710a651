#pragma once

#include <QHash>
#include <memory>

#include "platform/db/backend.h"

namespace Db {

// The columns of a read by their names without case (of two columns with
// one name, the first). Made the first time a name is asked for: most reads
// take their fields by place and never need it.
class IndiceColumnas {
public:
    // The place of `name` among `columnas`, or -1.
    int lugar(const QVector<ColumnInfo>& columnas, const QString& name) const;
    void olvida() {
        hecho_ = false;
        pedidos_ = 0;
        index_.clear();
    }

private:
    mutable QHash<QString, int> index_;
    mutable bool hecho_ = false;
    mutable int pedidos_ = 0;  // names found without the index so far
};

// A recordset over rows read whole when it opened. An updatable one writes
// its additions, changes and deletions back through the engine that read it,
// one row at a time, identified by the row keys the engine gave.
class MemoryRecordset final : public Recordset {
public:
    // An open recordset over `data`; a null `data` gives a closed one (what a
    // statement that returns no rows leaves).
    MemoryRecordset(ResultPtr data, std::weak_ptr<Backend> backend, std::shared_ptr<Errors> errors, bool updatable);

    bool BOF() const override;
    bool Eof() const override;
    void MoveFirst() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveLast() override;
    long RecordCount() const override;

    int FieldCount() const override;
    QString FieldName(int index) const override;
    bool HasField(const QString& name) const override;
    QVariant Fields(int index) const override;
    QVariant Fields(const QString& name) const override;

    void AddNew() override;
    void SetField(const QString& name, const QVariant& value) override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;

    void Close() override;
    bool IsOpen() const override { return open_; }

private:
    enum class Mode { None, Edit, Add };
    void requireOpen() const;
    void requireUpdatable() const;
    void requireCurrent() const;
    bool onRow() const;
    int indexOf(const QString& name) const;
    int firstLive() const;
    int lastLive() const;
    void finishEdit();
    [[noreturn]] void raiseWriteError(const QString& what) const;

    ResultPtr data_;
    std::weak_ptr<Backend> backend_;
    std::shared_ptr<Errors> errors_;
    bool updatable_ = false;
    bool open_ = false;
    int pos_ = 0;  // -1 before the first row, rows.size() after the last
    QVector<bool> deleted_;
    long live_ = 0;
    IndiceColumnas index_;
    Mode mode_ = Mode::None;
    QVector<QVariant> buffer_;
    QVector<bool> changed_;
    int savedPos_ = 0;
};

}  // namespace Db
