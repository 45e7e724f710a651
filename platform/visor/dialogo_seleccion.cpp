#include "platform/visor/dialogo_seleccion.h"

#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"

namespace Visor {

namespace {

// A field's value as the list shows it: Null as empty, dates in the short
// form, numbers without needless decimals.
QString textoDe(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return QString();
    switch (valor.metaType().id()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime fecha = valor.toDateTime();
            if (fecha.time() == QTime(0, 0)) return fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
            return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(valor.toDouble(), 'g', 15);
        default:
            return valor.toString();
    }
}

constexpr int kAnchoMaximoColumna = 320;

// A text without case or accents, so "deposito" finds "Depósito".
QString plegado(const QString& texto) {
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) resultado.append(c.toCaseFolded());
    return resultado;
}

// The folded text of a cell, kept beside it so searching does not fold every
// cell again on every key.
constexpr int kRolPlegado = Qt::UserRole + 1;

// Rows holding the search text in any column.
class FiltroFilas : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setBusqueda(const QString& texto) {
        busqueda_ = plegado(texto.trimmed());
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override {
        if (busqueda_.isEmpty()) return true;
        const QAbstractItemModel* origen = sourceModel();
        for (int c = 0; c < origen->columnCount(padre); ++c)
            if (origen->index(fila, c, padre).data(kRolPlegado).toString().contains(busqueda_)) return true;
        return false;
    }

private:
    QString busqueda_;
};

}  // namespace

FilasConsulta LeeFilas(Db::Recordset& rs) {
    FilasConsulta datos;
    for (int c = 0; c < rs.FieldCount(); ++c) datos.columnas << rs.FieldName(c);
    while (!rs.Eof()) {
        QStringList fila;
        fila.reserve(datos.columnas.size());
        for (int c = 0; c < rs.FieldCount(); ++c) fila << textoDe(rs.Fields(c));
        datos.filas.push_back(std::move(fila));
        rs.MoveNext();
    }
    return datos;
}

DialogoSeleccion::DialogoSeleccion(const QString& titulo, FilasConsulta datos, int columnaClave, QWidget* parent)
    : QDialog(parent), datos_(std::move(datos)), columnaClave_(columnaClave) {
    setObjectName(QStringLiteral("VisorConsultas"));
    setWindowTitle(titulo);
    setModal(true);

    modelo_ = new QStandardItemModel(int(datos_.filas.size()), int(datos_.columnas.size()), this);
    modelo_->setHorizontalHeaderLabels(datos_.columnas);
    for (int f = 0; f < datos_.filas.size(); ++f)
        for (int c = 0; c < datos_.columnas.size(); ++c) {
            auto* item = new QStandardItem(datos_.filas[f].value(c));
            item->setData(plegado(item->text()), kRolPlegado);
            item->setEditable(false);
            modelo_->setItem(f, c, item);
        }
    filtro_ = new FiltroFilas(this);
    filtro_->setSourceModel(modelo_);
    filtro_->setSortCaseSensitivity(Qt::CaseInsensitive);

    auto* lblBuscar = new QLabel(QStringLiteral("&Buscar:"), this);
    txtBuscar_ = new QLineEdit(this);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setClearButtonEnabled(true);
    lblBuscar->setBuddy(txtBuscar_);
    lblCuenta_ = new QLabel(this);
    lblCuenta_->setObjectName(QStringLiteral("lblCuenta"));

    lstRegistros_ = new QTableView(this);
    lstRegistros_->setObjectName(QStringLiteral("lstRegistros"));
    lstRegistros_->setModel(filtro_);
    lstRegistros_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRegistros_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRegistros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRegistros_->setAlternatingRowColors(true);
    // Rows come in the order the query gave until a header is clicked.
    lstRegistros_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    lstRegistros_->setSortingEnabled(true);
    lstRegistros_->setWordWrap(false);
    lstRegistros_->verticalHeader()->hide();
    lstRegistros_->verticalHeader()->setDefaultSectionSize(lstRegistros_->fontMetrics().height() + 6);
    lstRegistros_->horizontalHeader()->setStretchLastSection(true);
    lstRegistros_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstRegistros_->resizeColumnsToContents();
    for (int c = 0; c < datos_.columnas.size(); ++c)
        if (lstRegistros_->columnWidth(c) > kAnchoMaximoColumna) lstRegistros_->setColumnWidth(c, kAnchoMaximoColumna);

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &DialogoSeleccion::EligeActual);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* fila = new QHBoxLayout;
    fila->addWidget(lblBuscar);
    fila->addWidget(txtBuscar_, 1);
    fila->addWidget(lblCuenta_);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(botones);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fila);
    layout->addWidget(lstRegistros_, 1);
    layout->addLayout(pie);

    connect(txtBuscar_, &QLineEdit::textChanged, this, &DialogoSeleccion::Filtra);
    connect(lstRegistros_, &QTableView::doubleClicked, this, &DialogoSeleccion::EligeIndice);
    txtBuscar_->installEventFilter(this);
    lstRegistros_->installEventFilter(this);

    Filtra(QString());
    resize(600, 420);
    txtBuscar_->setFocus();
}

int DialogoSeleccion::FilasVisibles() const { return filtro_->rowCount(); }

QString DialogoSeleccion::Texto(int filaVisible, int columna) const {
    return filtro_->index(filaVisible, columna).data().toString();
}

void DialogoSeleccion::Filtra(const QString& texto) {
    static_cast<FiltroFilas*>(filtro_)->setBusqueda(texto);
    lblCuenta_->setText(QString::number(filtro_->rowCount()) + QStringLiteral(" de ") +
                        QString::number(modelo_->rowCount()));
    if (filtro_->rowCount() > 0) lstRegistros_->setCurrentIndex(filtro_->index(0, 0));
}

void DialogoSeleccion::EligeFila(int filaVisible) {
    if (filaVisible < 0 || filaVisible >= filtro_->rowCount()) return;
    EligeIndice(filtro_->index(filaVisible, 0));
}

void DialogoSeleccion::EligeIndice(const QModelIndex& indice) {
    if (!indice.isValid()) return;
    const QModelIndex origen = filtro_->mapToSource(indice);
    seleccion_ = datos_.filas.value(origen.row()).value(columnaClave_);
    accept();
}

void DialogoSeleccion::EligeActual() {
    QModelIndex actual = lstRegistros_->currentIndex();
    if (!actual.isValid() && filtro_->rowCount() > 0) actual = filtro_->index(0, 0);
    EligeIndice(actual);
}

void DialogoSeleccion::MueveActual(int paso) {
    const int filas = filtro_->rowCount();
    if (filas == 0) return;
    const int actual = lstRegistros_->currentIndex().isValid() ? lstRegistros_->currentIndex().row() : -1;
    const int nueva = std::clamp(actual + paso, 0, filas - 1);
    lstRegistros_->setCurrentIndex(filtro_->index(nueva, 0));
}

bool DialogoSeleccion::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == txtBuscar_ || objeto == lstRegistros_)) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                EligeActual();
                return true;
            case Qt::Key_Up:
                if (objeto != txtBuscar_) break;
                MueveActual(-1);
                return true;
            case Qt::Key_Down:
                if (objeto != txtBuscar_) break;
                MueveActual(1);
                return true;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                if (objeto != txtBuscar_) break;
                MueveActual(tecla->key() == Qt::Key_PageUp ? -10 : 10);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

QString EligeRegistro(Db::ConexionBD& conexion, const QString& sql, const QString& titulo, const QString& campoClave) {
    Db::RecordsetPtr rs;
    conexion.AbreRecordset(sql, rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
    FilasConsulta datos = LeeFilas(*rs);
    conexion.CierraRecordset(rs);

    const QString clave = campoClave.trimmed();
    int columnaClave = -1;
    for (int c = 0; c < datos.columnas.size() && columnaClave < 0; ++c)
        if (datos.columnas[c].compare(clave, Qt::CaseInsensitive) == 0) columnaClave = c;
    if (columnaClave < 0)
        throw AppError(AppError::ItemNotFound, QStringLiteral("La consulta no tiene la columna clave ") + clave,
                       QStringLiteral("VisorConsultas"));

    DialogoSeleccion dialogo(titulo, std::move(datos), columnaClave);
    if (Ui::ShowModal(dialogo) != QDialog::Accepted) return QString();
    return dialogo.Seleccion();
}

}  // namespace Visor
