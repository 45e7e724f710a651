/*
 * Reads fields from row 0 of the batch last given to ponFila, and throws on moves, counting and
 * edits. A batch must be set before a value is read, as row_ starts null and is used unchecked.
 * The columns are held by reference and must outlive the object.
 */
#include "platform/db/fila_recordset.h"

#include "platform/db/recordset_errors.h"

namespace Db {

namespace {
// A move asked of the row a read stands on: only the read moves it.
[[noreturn]] void sinMovimiento() {
    throw AppError(AppError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
}
}  // namespace

void FilaRecordset::MoveFirst() { sinMovimiento(); }
void FilaRecordset::MoveNext() { sinMovimiento(); }
void FilaRecordset::MovePrevious() { sinMovimiento(); }
void FilaRecordset::MoveLast() { sinMovimiento(); }
// Needs no return value because sinMovimiento never returns.
long FilaRecordset::RecordCount() const { sinMovimiento(); }

void FilaRecordset::campoExiste(int index) const {
    if (index < 0 || index >= columns_.size()) throw errorCampoNoEncontrado(QString::number(index));
}

QString FilaRecordset::FieldName(int index) const {
    campoExiste(index);
    return columns_[index].name;
}

QVariant FilaRecordset::Fields(int index) const {
    campoExiste(index);
    return row_->value(0, index);
}

QVariant FilaRecordset::Fields(const QString& name) const {
    // A negative place means no such column, the same test HasField makes, so a name it accepts
    // does not throw here.
    const int lugar = index_.lugar(columns_, name);
    if (lugar < 0) throw errorCampoNoEncontrado(name);
    return row_->value(0, lugar);
}

bool FilaRecordset::TextoCampo(int index, QString& texto) const {
    campoExiste(index);
    return row_->text(0, index, texto);
}

void FilaRecordset::AddNew() { throw errorNoActualizable(); }
void FilaRecordset::SetField(const QString&, const QVariant&) { throw errorNoActualizable(); }
void FilaRecordset::Update() { throw errorNoActualizable(); }
void FilaRecordset::Delete() { throw errorNoActualizable(); }

}  // namespace Db
