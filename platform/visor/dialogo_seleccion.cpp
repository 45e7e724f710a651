/*
 * Shows a query's rows in a modal list with a search box and gives back the key column's text of
 * the row picked. Typing passes the text to the model, whose signals then refresh the count and
 * put the current row on the first one. Keys pressed in the box or the list are caught by
 * eventFilter, which moves the row or picks it. Moves made while a search runs add up in
 * movimiento_ and are applied when it ends. Button, double click and Enter all end in EligeIndice,
 * which stores the selection before closing.
 */
#include "platform/visor/dialogo_seleccion.h"

#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/visor/celda_lista.h"
#include "platform/visor/modelo_consulta.h"

namespace Visor {

namespace {

// In pixels, so that one long text does not push the other columns out of sight.
constexpr int kAnchoMaximoColumna = 320;

}  // namespace

DialogoSeleccion::DialogoSeleccion(const QString& titulo, ModeloConsulta* modelo, int columnaClave, QWidget* parent)
    : QDialog(parent), modelo_(modelo), columnaClave_(columnaClave) {
    setObjectName(QStringLiteral("VisorConsultas"));
    setWindowTitle(titulo);
    setModal(true);
    // The dialog owns the model from here on, and a caller must not delete it.
    modelo_->setParent(this);

    auto* lblBuscar = new QLabel(QStringLiteral("&Buscar:"), this);
    txtBuscar_ = new QLineEdit(this);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setClearButtonEnabled(true);
    Ui::SinLetraConAlt(*txtBuscar_);
    lblBuscar->setBuddy(txtBuscar_);
    lblCuenta_ = new QLabel(this);
    lblCuenta_->setObjectName(QStringLiteral("lblCuenta"));

    lstRegistros_ = new QTableView(this);
    lstRegistros_->setObjectName(QStringLiteral("lstRegistros"));
    lstRegistros_->setModel(modelo_);
    // A view does not take ownership of its delegate; the parent given here is what frees it.
    lstRegistros_->setItemDelegate(new CeldaLista(lstRegistros_));
    lstRegistros_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRegistros_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRegistros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRegistros_->setAlternatingRowColors(true);
    // Rows come in the order the query gave until a header is clicked.
    lstRegistros_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, which is why the indicator is
    // cleared first.
    lstRegistros_->setSortingEnabled(true);
    lstRegistros_->setWordWrap(false);
    lstRegistros_->verticalHeader()->hide();
    lstRegistros_->verticalHeader()->setDefaultSectionSize(lstRegistros_->fontMetrics().height() + 6);
    lstRegistros_->horizontalHeader()->setStretchLastSection(true);
    lstRegistros_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths are fitted to the contents and then capped: a column needing 500 pixels gets 320, one
    // needing 90 keeps it. The last one still stretches to fill the list.
    lstRegistros_->resizeColumnsToContents();
    for (int c = 0; c < modelo_->columnCount(); ++c)
        if (lstRegistros_->columnWidth(c) > kAnchoMaximoColumna) lstRegistros_->setColumnWidth(c, kAnchoMaximoColumna);

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Neither button becomes the default just by taking the focus. Enter in the box or the list is
    // handled by eventFilter.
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
    connect(modelo_, &ModeloConsulta::FilasLeidas, this, &DialogoSeleccion::Cuenta);
    connect(modelo_, &ModeloConsulta::Buscada, this, &DialogoSeleccion::Buscada);
    connect(lstRegistros_, &QTableView::doubleClicked, this, &DialogoSeleccion::EligeIndice);
    // The box and the list share one filter, so the arrows can move the list while the focus stays
    // in the box.
    txtBuscar_->installEventFilter(this);
    lstRegistros_->installEventFilter(this);

    // Rows the model read before the connections were made sent no signal here, so the count and
    // the current row are set by hand.
    Cuenta();
    if (modelo_->rowCount() > 0) lstRegistros_->setCurrentIndex(modelo_->index(0, 0));
    resize(600, 420);
    txtBuscar_->setFocus();
}

int DialogoSeleccion::FilasVisibles() const { return modelo_->rowCount(); }

QString DialogoSeleccion::Texto(int filaVisible, int columna) const { return modelo_->Texto(filaVisible, columna); }

bool DialogoSeleccion::Buscando() const { return modelo_->Buscando(); }

void DialogoSeleccion::Filtra(const QString& texto) {
    modelo_->Pide(texto);
    // If the search is still running, this shows "Buscando…" until Buscada puts the count back.
    Cuenta();
}

// The search's rows are shown: the first is the current one, moved by the
// keys typed while it ran.
void DialogoSeleccion::Buscada() {
    Cuenta();
    if (modelo_->rowCount() > 0) lstRegistros_->setCurrentIndex(modelo_->index(0, 0));
    // Taken and zeroed before moving, so the steps are applied once, and any that MueveActual
    // stores again for a newer search are kept. Three presses of Down during the search leave 3,
    // which takes the current row from 0 to 3.
    const int paso = std::exchange(movimiento_, 0);
    if (paso != 0) MueveActual(paso);
}

// The rows shown so far (more come as the list scrolls) of the query's rows.
void DialogoSeleccion::Cuenta() {
    // With 200 rows read of 1500 and more to fetch the label says "200+ de 1500"; the plus goes
    // once nothing is left to fetch.
    if (modelo_->Buscando())
        lblCuenta_->setText(QStringLiteral("Buscando…"));
    else
        lblCuenta_->setText(QString::number(modelo_->rowCount()) +
                            (modelo_->canFetchMore({}) ? QStringLiteral("+") : QString()) + QStringLiteral(" de ") +
                            QString::number(modelo_->Total()));
    // The count only widens: the search box keeps its width while the count
    // and "Buscando…" take turns on every key, instead of the window being
    // laid out and painted anew each time.
    const int ancho = lblCuenta_->sizeHint().width();
    if (ancho > lblCuenta_->minimumWidth()) lblCuenta_->setMinimumWidth(ancho);
}

void DialogoSeleccion::EligeFila(int filaVisible) {
    // Only rows already read can be picked; any other number is ignored and the dialog stays open.
    if (filaVisible < 0 || filaVisible >= modelo_->rowCount()) return;
    EligeIndice(modelo_->index(filaVisible, 0));
}

void DialogoSeleccion::EligeIndice(const QModelIndex& indice) {
    // An empty list gives an invalid index, so Enter or Aceptar then does nothing.
    if (!indice.isValid()) return;
    seleccion_ = modelo_->Texto(indice.row(), columnaClave_);
    accept();
}

void DialogoSeleccion::EligeActual() {
    // Enter picks from the rows of the text typed.
    modelo_->Espera();
    // Read only after Espera, because a finished search can change the rows and the current one.
    // With no current row the first is taken.
    QModelIndex actual = lstRegistros_->currentIndex();
    if (!actual.isValid() && modelo_->rowCount() > 0) actual = modelo_->index(0, 0);
    EligeIndice(actual);
}

void DialogoSeleccion::MueveActual(int paso) {
    // The rows on show are about to be replaced, so the steps are added up for Buscada; one up and
    // two down leave 1.
    if (modelo_->Buscando()) {
        movimiento_ += paso;
        return;
    }
    // Moving past the rows read so far reads the next ones.
    const int actualFila = lstRegistros_->currentIndex().isValid() ? lstRegistros_->currentIndex().row() : -1;
    while (actualFila + paso >= modelo_->rowCount() && modelo_->canFetchMore({})) modelo_->fetchMore({});
    const int filas = modelo_->rowCount();
    if (filas == 0) return;
    const int actual = lstRegistros_->currentIndex().isValid() ? lstRegistros_->currentIndex().row() : -1;
    // From row 195 of 200 read, ten down asks for 205: the loop above reads on until that row
    // exists or none are left, and the clamp then stops at the last row. With no current row the
    // start is -1, so one down lands on row 0.
    const int nueva = std::clamp(actual + paso, 0, filas - 1);
    lstRegistros_->setCurrentIndex(modelo_->index(nueva, 0));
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
                // In the list, arrows and page keys are left to the table's own handling; only
                // those typed in the box are redirected.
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
    // Keys not handled above go on to the control that has the focus, so typing still reaches the
    // box.
    return QDialog::eventFilter(objeto, evento);
}

QString EligeRegistro(Db::ConexionBD& conexion, const QString& sql, const QString& titulo, const QString& campoClave) {
    auto* modelo = new ModeloConsulta(conexion, sql);
    const QString clave = campoClave.trimmed();
    int columnaClave = -1;
    // Stops at the first column that matches, without regard to case; -1 means none did.
    for (int c = 0; c < modelo->Columnas().size() && columnaClave < 0; ++c)
        if (modelo->Columnas()[c].compare(clave, Qt::CaseInsensitive) == 0) columnaClave = c;
    if (columnaClave < 0) {
        // The model has no parent until a dialog takes it, so it must be freed here before the
        // error leaves.
        delete modelo;
        throw AppError(AppError::ItemNotFound, QStringLiteral("La consulta no tiene la columna clave ") + clave,
                       QStringLiteral("VisorConsultas"));
    }
    DialogoSeleccion dialogo(titulo, modelo, columnaClave);
    // Cancelling gives an empty string, so a caller cannot tell it from a picked row whose key is
    // empty. The model goes with the dialog on return.
    if (Ui::ShowModal(dialogo) != QDialog::Accepted) return QString();
    return dialogo.Seleccion();
}

}  // namespace Visor
