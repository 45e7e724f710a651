/*
 * Reads a query forward and keeps only the current batch, until a caller asks for something a
 * forward read can't give. Going back, jumping to the end or counting makes whole() run the query
 * again into a MemoryRecordset, and from then on position and values come from that copy. passed_
 * counts the rows left behind, so that the copy can be placed on the same row. Editing is refused,
 * and reads and moves after Close() throw.
 */
#include "platform/db/stream_recordset.h"

#include "platform/db/memory_recordset.h"
#include "platform/db/recordset_errors.h"

namespace Db {

StreamRecordset::StreamRecordset(std::shared_ptr<RowStream> stream, QString sql, std::weak_ptr<Backend> backend,
                                 std::shared_ptr<Errors> errors)
    : StreamRecordset(std::move(stream), SentenciaConValores{std::move(sql), {}}, std::move(backend),
                      std::move(errors)) {}

StreamRecordset::StreamRecordset(std::shared_ptr<RowStream> stream, SentenciaConValores sentencia,
                                 std::weak_ptr<Backend> backend, std::shared_ptr<Errors> errors)
    : stream_(std::move(stream)),
      sentencia_(std::move(sentencia)),
      backend_(std::move(backend)),
      errors_(std::move(errors)) {
    // Copied because the stream is let go with its last batch, while field names can still be
    // asked for afterwards.
    columns_ = stream_->columns();
    // The first batch is read at once, so Eof() and Fields() can answer before any move.
    fill();
}

StreamRecordset::~StreamRecordset() = default;

// Reads the next batch; false when the engine failed.
bool StreamRecordset::fill() {
    rows_.reset();
    at_ = 0;
    if (!stream_) return true;
    Errors local;
    Errors& errors = errors_ ? *errors_ : local;
    // The list may already hold entries, so only those added by this read count as a failure.
    const int before = errors.Count();
    rows_ = stream_->next(kLote, errors);
    // The end of the rows lets go of the statement at once.
    if (!rows_ || rows_->size() < kLote) stream_.reset();
    return errors.Count() == before;
}

void StreamRecordset::requireOpen() const {
    if (!open_) throw errorRecordsetCerrado();
}

// Every row, read again, positioned where this recordset stands.
MemoryRecordset& StreamRecordset::whole() const {
    if (whole_) return *whole_;
    // The connection is held weakly and may be gone by now; rows already in the batch can be read
    // without it.
    auto backend = backend_.lock();
    if (!backend || !backend->isOpen())
        throw AppError(3709, QStringLiteral("No hay una conexión abierta con la base de datos."),
                       QStringLiteral("ConexionBD"));
    Errors local;
    Errors& errors = errors_ ? *errors_ : local;
    // Cleared first because anything in the list after the query is taken as its failure.
    errors.Clear();
    ResultPtr data =
        backend->query(sentencia_.valores.isEmpty() ? sentencia_.forma : sentencia_.texto(), false, errors);
    if (errors.Count() > 0) {
        const ErrorItem& e = errors.Item(0);
        throw AppError(e.NativeError, e.Description, QStringLiteral("ConexionBD"));
    }
    whole_ = std::make_unique<MemoryRecordset>(data, backend_, errors_, false);
    // After three MoveNext calls passed_ is 3, and three moves from the first row land on the same
    // fourth row.
    for (long i = 0; i < passed_ && !whole_->Eof(); ++i) whole_->MoveNext();
    // Let go only once the copy is in place: a failed query throws above and whole_ stays null.
    stream_.reset();
    rows_.reset();
    return *whole_;
}

bool StreamRecordset::BOF() const {
    requireOpen();
    if (whole_) return whole_->BOF();
    // Before the copy exists there is no way back past the first row, so this holds only for an
    // empty result.
    return passed_ == 0 && Eof();
}

bool StreamRecordset::Eof() const {
    requireOpen();
    if (whole_) return whole_->Eof();
    return !rows_ || at_ >= rows_->size();
}

void StreamRecordset::MoveNext() {
    requireOpen();
    if (whole_) return whole_->MoveNext();
    if (Eof()) throw errorSinRegistroActual();
    ++at_;
    ++passed_;
    // Past the last row of a full batch the next one is fetched now, so Eof() is right straight
    // after the move. After a short batch the stream is already gone, and fill() just leaves rows_
    // null, which Eof() takes as the end.
    if (at_ < rows_->size()) return;
    if (!fill()) {
        const ErrorItem& e = errors_->Item(0);
        throw AppError(e.NativeError, e.Description, QStringLiteral("ConexionBD"));
    }
}

void StreamRecordset::MoveFirst() {
    requireOpen();
    whole().MoveFirst();
}

void StreamRecordset::MovePrevious() {
    requireOpen();
    whole().MovePrevious();
}

void StreamRecordset::MoveLast() {
    requireOpen();
    whole().MoveLast();
}

long StreamRecordset::RecordCount() const {
    requireOpen();
    // The stream can't tell its length, so the first count costs a second run of the query.
    return whole().RecordCount();
}

int StreamRecordset::FieldCount() const {
    requireOpen();
    return int(columns_.size());
}

QString StreamRecordset::FieldName(int index) const {
    requireOpen();
    if (index < 0 || index >= columns_.size()) throw errorCampoNoEncontrado(QString::number(index));
    return columns_[index].name;
}

bool StreamRecordset::HasField(const QString& name) const {
    requireOpen();
    return index_.lugar(columns_, name) >= 0;
}

QVariant StreamRecordset::Fields(int index) const {
    requireOpen();
    if (whole_) return whole_->Fields(index);
    if (index < 0 || index >= columns_.size()) throw errorCampoNoEncontrado(QString::number(index));
    if (Eof()) throw errorSinRegistroActual();
    return rows_->value(at_, index);
}

bool StreamRecordset::TextoCampo(int index, QString& texto) const {
    requireOpen();
    if (whole_) return whole_->TextoCampo(index, texto);
    if (index < 0 || index >= columns_.size()) throw errorCampoNoEncontrado(QString::number(index));
    if (Eof()) throw errorSinRegistroActual();
    return rows_->text(at_, index, texto);
}

QVariant StreamRecordset::Fields(const QString& name) const {
    requireOpen();
    const int lugar = index_.lugar(columns_, name);
    if (lugar < 0) throw errorCampoNoEncontrado(name);
    // The overload by index picks the batch or the copy and checks for a current row.
    return Fields(lugar);
}

void StreamRecordset::AddNew() {
    requireOpen();
    throw errorNoActualizable();
}

void StreamRecordset::SetField(const QString&, const QVariant&) {
    requireOpen();
    throw errorNoActualizable();
}

void StreamRecordset::Update() {
    requireOpen();
    throw errorNoActualizable();
}

// No edit can have begun, so there is nothing to undo and an open recordset accepts the call.
void StreamRecordset::CancelUpdate() { requireOpen(); }

void StreamRecordset::Delete() {
    requireOpen();
    throw errorNoActualizable();
}

void StreamRecordset::Close() {
    open_ = false;
    stream_.reset();
    rows_.reset();
    whole_.reset();
}

}  // namespace Db
