#include "platform/ui/reporte_formulario.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/visor/consultas_qvt.h"
#include "platform/visor/modelo_consulta.h"

namespace ReporteFormulario {

namespace {

Db::ConexionBD*& conexion() {
    static Db::ConexionBD* c = nullptr;
    return c;
}

QList<QPointer<QWidget>>& ventanas() {
    static QList<QPointer<QWidget>> v;
    return v;
}

// Codes are stored padded to their fixed width; the listing shows them
// without the padding, so a code never hides behind its blanks.
class SinRelleno : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int rol) const override {
        const QVariant valor = QIdentityProxyModel::data(indice, rol);
        if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole) return valor.toString().trimmed();
        return valor;
    }
};

// The window of one listing: the rows, how many were read so far, and a
// button to close it.
class VentanaListado : public QWidget {
public:
    VentanaListado(const QString& titulo, Visor::ModeloConsulta* modelo) {
        setObjectName(QStringLiteral("ReporteFormulario"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(titulo);
        modelo->setParent(this);

        auto* filas = new QTableView(this);
        filas->setObjectName(QStringLiteral("grdFilas"));
        auto* vista = new SinRelleno(this);
        vista->setSourceModel(modelo);
        filas->setModel(vista);
        filas->setEditTriggers(QAbstractItemView::NoEditTriggers);
        filas->setSelectionBehavior(QAbstractItemView::SelectRows);
        filas->setAlternatingRowColors(true);
        filas->setWordWrap(false);
        filas->verticalHeader()->setDefaultSectionSize(filas->fontMetrics().height() + 6);

        auto* cuenta = new QLabel(this);
        cuenta->setObjectName(QStringLiteral("lblFilas"));
        auto actualiza = [cuenta, modelo] {
            cuenta->setText(
                modelo->canFetchMore(QModelIndex())
                    ? QStringLiteral("Filas mostradas: %1 (hay más; se leen al avanzar)").arg(modelo->rowCount())
                    : QStringLiteral("Filas: %1").arg(modelo->rowCount()));
        };
        QObject::connect(modelo, &Visor::ModeloConsulta::FilasLeidas, cuenta, actualiza);
        actualiza();

        auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
        cerrar->setObjectName(QStringLiteral("cmdCerrar"));
        QObject::connect(cerrar, &QPushButton::clicked, this, &QWidget::close);

        auto* pie = new QHBoxLayout;
        pie->addWidget(cuenta, 1);
        pie->addWidget(cerrar);
        auto* todo = new QVBoxLayout(this);
        todo->addWidget(filas, 1);
        todo->addLayout(pie);
        // The columns take the width of the first rows' texts, once: later
        // batches do not make them jump.
        filas->resizeColumnsToContents();
        for (int c = 0; c < vista->columnCount(); ++c) filas->setColumnWidth(c, qMin(filas->columnWidth(c), 320));
        resize(900, 560);
    }
};

}  // namespace

void setConexion(Db::ConexionBD* c) { conexion() = c; }

void MuestraReporte(const QString& Tabla, const QString&, const QString& Titulo, const QString&) {
    // The name goes into the statement as it stands: only a plain table name
    // may, so no text can change what the statement does.
    if (!Visor::EsIdentificador(Tabla))
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("\"%1\" no es un nombre de tabla válido: no se puede mostrar su listado.")
                           .arg(Tabla.left(60)),
                       QStringLiteral("ReporteFormulario"));
    if (!conexion() || !conexion()->EstaConectada())
        throw AppError(AppError::ObjectRequired, QStringLiteral("No hay conexión con la base de datos."),
                       QStringLiteral("ReporteFormulario"));

    // The rows are not counted: counting would walk the whole table.
    auto* modelo =
        new Visor::ModeloConsulta(*conexion(), QStringLiteral("SELECT * FROM ") + Tabla.trimmed(), nullptr, false);
    auto* ventana = new VentanaListado(Titulo, modelo);
    ventanas().append(ventana);
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
}

QList<QWidget*> VentanasAbiertas() {
    QList<QWidget*> abiertas;
    for (const QPointer<QWidget>& v : std::as_const(ventanas()))
        if (v) abiertas << v.data();
    ventanas().removeIf([](const QPointer<QWidget>& v) { return v.isNull(); });
    return abiertas;
}

}  // namespace ReporteFormulario
