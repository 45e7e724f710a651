/*
 * Walks and edits a query's result held in memory, sending each change to the backend before the
 * copy here is touched. A cursor, pos_, runs from -1 (before the first row) to the number of rows
 * (past the last), and deleted rows keep their place, only marked, so that positions stay valid.
 * AddNew or SetField opens a pending change in buffer_ and changed_; Update writes it,
 * CancelUpdate drops it, and moving the cursor saves it first. Column names are resolved without
 * case by IndiceColumnas, which scans at first and later builds a hash.
 */
#include "platform/db/memory_recordset.h"

#include <optional>

#include "platform/db/recordset_errors.h"

namespace Db {

namespace {
const QString kSource = QStringLiteral("ConexionBD");

QString keyOf(const QString& name) { return name.toCaseFolded(); }
}  // namespace

namespace {

bool esAscii(QStringView texto) {
    for (const QChar c : texto)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// Whether a column's name is `nombre` without case, as their folded keys
// compare. Two plain ASCII names fold by their letters alone; any other
// pair is folded whole (`clave` is the asked name's key, made once).
bool mismoNombre(const QString& columna, const QString& nombre, bool nombreAscii, std::optional<QString>& clave) {
    // The shortcut needs both names to be ASCII: the Kelvin sign, for one, folds to a plain k, so
    // a name outside ASCII can still equal an ASCII one. Within ASCII, folding never changes the
    // length, so different sizes settle it.
    if (nombreAscii && esAscii(columna)) {
        if (columna.size() != nombre.size()) return false;
        for (qsizetype i = 0; i < columna.size(); ++i) {
            char16_t a = columna[i].unicode(), b = nombre[i].unicode();
            if (a >= u'A' && a <= u'Z') a = char16_t(a + (u'a' - u'A'));
            if (b >= u'A' && b <= u'Z') b = char16_t(b + (u'a' - u'A'));
            if (a != b) return false;
        }
        return true;
    }
    if (!clave) clave = keyOf(nombre);
    return keyOf(columna) == *clave;
}

}  // namespace

// Gives the column's position, or -1 when no column has that name. The scan and the index both
// pick the first of two columns with one name, so the answer does not change when one replaces the
// other.
int IndiceColumnas::lugar(const QVector<ColumnInfo>& columnas, const QString& name) const {
    // A read asked for a few of its fields by name (a whole row of a wide
    // table, most often) finds them along its columns; the index of every
    // column is made once a read asks for more.
    constexpr int kSinIndice = 16;
    if (!hecho_ && pedidos_ < kSinIndice) {
        // Misses and repeated names count too: from a count of 0, the first 16 requests scan the
        // columns and the 17th builds the index.
        ++pedidos_;
        const bool ascii = esAscii(name);
        std::optional<QString> clave;
        for (int i = 0; i < columnas.size(); ++i)
            if (mismoNombre(columnas[i].name, name, ascii, clave)) return i;
        return -1;
    }
    if (!hecho_) {
        index_.reserve(columnas.size());
        for (int i = 0; i < columnas.size(); ++i) {
            const QString k = keyOf(columnas[i].name);
            if (!index_.contains(k)) index_.insert(k, i);  // of two columns with one name, the first
        }
        hecho_ = true;
    }
    return index_.value(keyOf(name), -1);
}

MemoryRecordset::MemoryRecordset(ResultPtr data, std::weak_ptr<Backend> backend, std::shared_ptr<Errors> errors,
                                 bool updatable)
    : data_(std::move(data)), backend_(std::move(backend)), errors_(std::move(errors)) {
    // A null result makes a recordset that is closed from the start, whose methods throw through
    // requireOpen instead of reaching data_.
    open_ = data_ != nullptr;
    if (!open_) return;
    updatable_ = updatable && data_->updatable;
    deleted_.fill(false, data_->rows.size());
    live_ = data_->rows.size();
    // With no rows this is already the end position, and BOF and Eof are both true because live_
    // is 0.
    pos_ = 0;
}

void MemoryRecordset::requireOpen() const {
    if (!open_) throw errorRecordsetCerrado();
}

void MemoryRecordset::requireUpdatable() const {
    requireOpen();
    if (!updatable_) throw errorNoActualizable();
}

// Reads data_ without a check, so callers must have passed requireOpen first.
bool MemoryRecordset::onRow() const { return pos_ >= 0 && pos_ < data_->rows.size() && !deleted_[pos_]; }

void MemoryRecordset::requireCurrent() const {
    if (!onRow()) throw errorSinRegistroActual();
}

int MemoryRecordset::firstLive() const {
    for (int i = 0; i < deleted_.size(); ++i)
        if (!deleted_[i]) return i;
    return -1;
}

int MemoryRecordset::lastLive() const {
    for (int i = deleted_.size() - 1; i >= 0; --i)
        if (!deleted_[i]) return i;
    return -1;
}

bool MemoryRecordset::BOF() const {
    requireOpen();
    // A row being added belongs to no position yet, so neither end is reported, even in an empty
    // recordset.
    if (mode_ == Mode::Add) return false;
    if (live_ == 0) return true;
    return pos_ < 0;
}

bool MemoryRecordset::Eof() const {
    requireOpen();
    if (mode_ == Mode::Add) return false;
    if (live_ == 0) return true;
    return pos_ >= data_->rows.size();
}

// Moving away from a row being edited saves it first, as the platform does.
void MemoryRecordset::finishEdit() {
    // When Update throws, the move that called this is abandoned, with the cursor and the pending
    // change as they were.
    if (mode_ != Mode::None) Update();
}

void MemoryRecordset::MoveFirst() {
    requireOpen();
    finishEdit();
    const int f = firstLive();
    pos_ = f < 0 ? data_->rows.size() : f;
}

void MemoryRecordset::MoveLast() {
    requireOpen();
    finishEdit();
    const int l = lastLive();
    pos_ = l < 0 ? data_->rows.size() : l;
}

void MemoryRecordset::MoveNext() {
    requireOpen();
    finishEdit();
    // Past the last row requireCurrent is certain to throw. Of four rows with 1 and 2 deleted,
    // moving on from 0 gives 3, then 4, which is Eof; one more move throws.
    if (pos_ >= data_->rows.size()) requireCurrent();
    int p = pos_ + 1;
    while (p < data_->rows.size() && deleted_[p]) ++p;
    pos_ = p;
}

void MemoryRecordset::MovePrevious() {
    requireOpen();
    finishEdit();
    if (pos_ < 0) requireCurrent();
    // From the end position this steps back to the last row not deleted; with none before the
    // cursor it stops at -1, which is BOF.
    int p = std::min(pos_, int(data_->rows.size())) - 1;
    while (p >= 0 && deleted_[p]) --p;
    pos_ = p;
}

long MemoryRecordset::RecordCount() const {
    requireOpen();
    return live_;
}

int MemoryRecordset::FieldCount() const {
    requireOpen();
    return data_->columns.size();
}

QString MemoryRecordset::FieldName(int index) const {
    requireOpen();
    if (index < 0 || index >= data_->columns.size())
        throw AppError(AppError::ItemNotFound, QStringLiteral("No se encontró el campo %1").arg(index), kSource);
    return data_->columns[index].name;
}

bool MemoryRecordset::HasField(const QString& name) const {
    requireOpen();
    return index_.lugar(data_->columns, name) >= 0;
}

int MemoryRecordset::indexOf(const QString& name) const {
    requireOpen();
    const int lugar = index_.lugar(data_->columns, name);
    if (lugar < 0) throw errorCampoNoEncontrado(name);
    return lugar;
}

QVariant MemoryRecordset::Fields(int index) const {
    requireOpen();
    if (index < 0 || index >= data_->columns.size()) throw errorCampoNoEncontrado(QString::number(index));
    // While adding, values come from the buffer alone, and a field not yet set reads as an invalid
    // QVariant.
    if (mode_ == Mode::Add) return buffer_[index];
    requireCurrent();
    if (mode_ == Mode::Edit && changed_[index]) return buffer_[index];
    return data_->rows[pos_][index];
}

QVariant MemoryRecordset::Fields(const QString& name) const { return Fields(indexOf(name)); }

void MemoryRecordset::AddNew() {
    requireUpdatable();
    finishEdit();
    // Taken after finishEdit, so cancelling returns to the row a pending change was just saved to.
    savedPos_ = pos_;
    mode_ = Mode::Add;
    buffer_ = QVector<QVariant>(data_->columns.size());
    changed_.fill(false, data_->columns.size());
}

void MemoryRecordset::SetField(const QString& name, const QVariant& value) {
    requireUpdatable();
    const int i = indexOf(name);
    // The first field set on a row starts the edit by itself. The name was resolved above, so an
    // unknown one throws before the mode changes.
    if (mode_ == Mode::None) {
        requireCurrent();
        mode_ = Mode::Edit;
        buffer_ = data_->rows[pos_];
        changed_.fill(false, data_->columns.size());
    }
    buffer_[i] = value;
    changed_[i] = true;
}

// Never returns: Update and Delete rely on the throw to stop before they change the rows here. The
// backend's first error, if there is one, takes precedence over `what`.
void MemoryRecordset::raiseWriteError(const QString& what) const {
    if (errors_ && errors_->Count() > 0) {
        const ErrorItem& e = errors_->Item(0);
        throw AppError(e.NativeError, e.Description, kSource);
    }
    throw AppError(AppError::InternalError, what, kSource);
}

void MemoryRecordset::Update() {
    requireUpdatable();
    if (mode_ == Mode::None) return;
    auto backend = backend_.lock();
    if (!backend || !backend->isOpen()) raiseWriteError(QStringLiteral("La conexión no está abierta"));
    QStringList columns;
    QVector<QVariant> values;
    // Only the fields that were set are sent. A new row with none set still goes to insertRow,
    // with both lists empty.
    for (int i = 0; i < changed_.size(); ++i) {
        if (!changed_[i]) continue;
        columns.append(data_->columns[i].name);
        values.append(buffer_[i]);
    }
    if (errors_) errors_->Clear();
    Errors local;
    Errors& errors = errors_ ? *errors_ : local;

    if (mode_ == Mode::Add) {
        QVector<QVariant> row;
        const QVariant key = backend->insertRow(*data_, columns, values, errors, &row);
        if (errors.Count() > 0 || !key.isValid()) raiseWriteError(QStringLiteral("No se pudo agregar el registro"));
        // An empty row means the backend handed back no stored values: the buffer's stand in, and
        // fetchRow is asked for the row by its key.
        if (row.isEmpty()) {
            row = buffer_;
            backend->fetchRow(*data_, key, &row, errors);
        }
        // rows, keys and deleted_ share one index, so the three must grow together.
        data_->rows.append(row);
        data_->keys.append(key);
        deleted_.append(false);
        ++live_;
        pos_ = data_->rows.size() - 1;
    } else {
        const QVariant key = data_->keys.value(pos_);
        QVector<QVariant> row;
        if (!backend->updateRow(*data_, key, columns, values, errors, &row))
            raiseWriteError(QStringLiteral("No se pudo actualizar el registro"));
        if (row.isEmpty()) {
            row = buffer_;
            backend->fetchRow(*data_, key, &row, errors);
        }
        data_->rows[pos_] = row;
    }
    // Reached only when the write succeeded; after a failure the pending change remains, to be
    // corrected and retried or cancelled.
    mode_ = Mode::None;
    buffer_.clear();
    changed_.clear();
}

void MemoryRecordset::CancelUpdate() {
    requireOpen();
    // Only adding needs the position put back; an edit never touched the row itself, just its copy
    // in the buffer.
    if (mode_ == Mode::Add) pos_ = savedPos_;
    mode_ = Mode::None;
    buffer_.clear();
    changed_.clear();
}

void MemoryRecordset::Delete() {
    requireUpdatable();
    // Deleting a row still being added just discards it, without asking the backend.
    if (mode_ == Mode::Add) {
        CancelUpdate();
        return;
    }
    mode_ = Mode::None;
    requireCurrent();
    auto backend = backend_.lock();
    if (!backend || !backend->isOpen()) raiseWriteError(QStringLiteral("La conexión no está abierta"));
    if (errors_) errors_->Clear();
    Errors local;
    if (!backend->deleteRow(*data_, data_->keys.value(pos_), errors_ ? *errors_ : local))
        raiseWriteError(QStringLiteral("No se pudo eliminar el registro"));
    // The cursor stays on the deleted row until it moves, as on the platform.
    deleted_[pos_] = true;
    // The row stays in data_, so RecordCount depends on this count and not on the number of rows.
    --live_;
}

void MemoryRecordset::Close() {
    // A pending change is dropped, not saved. With open_ false, requireOpen throws before the
    // released data_ can be used.
    open_ = false;
    mode_ = Mode::None;
    data_.reset();
    index_.olvida();
    deleted_.clear();
}

}  // namespace Db
