#pragma once

#include <memory>

#include "platform/db/backend.h"
#include "platform/db/memory_recordset.h"

namespace Db {

// A forward-only read-only recordset that reads its rows from the engine a
// batch at a time as it moves, so a long result is never held whole. A
// result that ends within the first batch is read at once and lets go of the
// engine. The moves a forward-only cursor lacks (MoveFirst, MovePrevious,
// MoveLast) and RecordCount run the statement again and go on over all its
// rows, at the row the caller was on.
class StreamRecordset final : public Recordset {
public:
    // Reads the first batch; what the engine reports lands in `errors`.
    StreamRecordset(std::shared_ptr<RowStream> stream, QString sql, std::weak_ptr<Backend> backend,
                    std::shared_ptr<Errors> errors);
    // The same for a statement with its values apart.
    StreamRecordset(std::shared_ptr<RowStream> stream, SentenciaConValores sentencia, std::weak_ptr<Backend> backend,
                    std::shared_ptr<Errors> errors);
    ~StreamRecordset() override;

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
    bool TextoCampo(int index, QString& texto) const override;

    void AddNew() override;
    void SetField(const QString& name, const QVariant& value) override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;

    void Close() override;
    bool IsOpen() const override { return open_; }

    // Rows are read this many at a time.
    static constexpr int kLote = 256;

private:
    void requireOpen() const;
    bool fill();
    MemoryRecordset& whole() const;

    mutable std::shared_ptr<RowStream> stream_;
    SentenciaConValores sentencia_;
    std::weak_ptr<Backend> backend_;
    std::shared_ptr<Errors> errors_;
    QVector<ColumnInfo> columns_;
    IndiceColumnas index_;
    mutable std::unique_ptr<RowBatch> rows_;  // the batch being read
    int at_ = 0;                              // the current row within the batch
    long passed_ = 0;                         // rows moved past since the first
    bool open_ = true;
    mutable std::unique_ptr<MemoryRecordset> whole_;  // once a move needs every row
};

}  // namespace Db
