#pragma once

#include "platform/db/backend.h"
#include "platform/db/memory_recordset.h"

namespace Db {

// The current row of a read that goes row by row (ConexionBD::LeeFilas),
// seen as a recordset: its fields are read as a forward-only recordset
// reads them (Fields, TextoCampo, by place or by name), straight from where
// the engine holds the row. It stands on that one row and does not move:
// the read moves it.
class FilaRecordset final : public Recordset {
public:
    explicit FilaRecordset(const QVector<ColumnInfo>& columns) : columns_(columns) {}
    // The row the read stands on now.
    void ponFila(const RowBatch* row) { row_ = row; }

    bool BOF() const override { return false; }
    bool Eof() const override { return false; }
    void MoveFirst() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveLast() override;
    long RecordCount() const override;

    int FieldCount() const override { return int(columns_.size()); }
    QString FieldName(int index) const override;
    bool HasField(const QString& name) const override { return index_.lugar(columns_, name) >= 0; }
    QVariant Fields(int index) const override;
    QVariant Fields(const QString& name) const override;
    bool TextoCampo(int index, QString& texto) const override;

    void AddNew() override;
    void SetField(const QString& name, const QVariant& value) override;
    void Update() override;
    void CancelUpdate() override {}
    void Delete() override;

    void Close() override {}
    bool IsOpen() const override { return true; }

private:
    void campoExiste(int index) const;

    const QVector<ColumnInfo>& columns_;
    const RowBatch* row_ = nullptr;
    IndiceColumnas index_;
};

}  // namespace Db
