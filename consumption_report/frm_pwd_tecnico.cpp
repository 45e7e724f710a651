#include "consumption_report/frm_pwd_tecnico.h"

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

#include "common/globals.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/imagen/imagen_campo.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace {

// The technicians that have a user of this system. Neither the users'
// passwords nor the photos are read here: a password is read only for the
// check of the one technician shown, a photo only when it is shown.
const QString kTecnicos = QStringLiteral(
    " SELECT V_TA_Tecnicos.IdTecnico, V_TA_Tecnicos.Nombre FROM V_TA_Tecnicos INNER JOIN TA_USUARIOS ON "
    " V_TA_Tecnicos.UsuarioAsociado = TA_USUARIOS.Nombre WHERE (TA_USUARIOS.SISTEMA = N'zm714qk') ");

const QString kClave = QStringLiteral(
    " SELECT TA_USUARIOS.PASSWORD FROM V_TA_Tecnicos INNER JOIN TA_USUARIOS ON "
    " V_TA_Tecnicos.UsuarioAsociado = TA_USUARIOS.Nombre WHERE (TA_USUARIOS.SISTEMA = N'zm714qk') "
    " AND V_TA_Tecnicos.IdTecnico = ");

const QString kFoto = QStringLiteral("SELECT Imagen FROM V_TA_Tecnicos WHERE IdTecnico = ");

const QString kTitulo = QStringLiteral("Inicio de sesión");

QString literal(const QString& texto) { return Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("'")); }

}  // namespace

frmPWDTecnico::frmPWDTecnico(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPWDTecnico"));
    setWindowTitle(QStringLiteral("Confirmación del Técnico"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Ui::TwipsToPixels(5190), Ui::TwipsToPixels(3390));
    // The layout is measured for an 8-point text, whatever the desktop's size.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    lblUser = new QLabel(QStringLiteral("..."), this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblUser->setGeometry(Ui::TwipsRect(0, 0, 5190, 375));
    lblUser->setAlignment(Qt::AlignCenter);
    lblUser->setAutoFillBackground(true);
    QPalette fondo = lblUser->palette();
    fondo.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    lblUser->setPalette(fondo);

    LstUser = new QListWidget(this);
    LstUser->setObjectName(QStringLiteral("LstUser"));
    LstUser->setGeometry(Ui::TwipsRect(120, 480, 2775, 2295));
    LstUser->setSortingEnabled(false);
    LstUser->installEventFilter(this);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Ui::TwipsRect(3015, 480, 2055, 2295));
    Picture1->setScaledContents(true);
    Picture1->setFrameShape(QFrame::Box);

    lblLabels1 = new QLabel(QStringLiteral("&Contraseña:"), this);
    lblLabels1->setObjectName(QStringLiteral("lblLabels(1)"));
    lblLabels1->setGeometry(Ui::TwipsRect(120, 2925, 1080, 270));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(Ui::TwipsRect(1200, 2895, 1410, 315));
    txtPassword->setEchoMode(QLineEdit::Password);
    Ui::SinLetraConAlt(*txtPassword);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    lblLabels1->setBuddy(txtPassword);

    // The buttons are wide enough for their captions inside the skin's
    // rounded padding; the password box leaves them the room.
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Ui::TwipsRect(2730, 2865, 1140, 390));
    cmdOK->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Ui::TwipsRect(3930, 2865, 1140, 390));

    // The skin's style sheet, which the dialog takes from the report window,
    // gives controls the desktop's font instead of the dialog's: each is
    // told the dialog's own.
    for (QWidget* control : findChildren<QWidget*>()) control->setFont(letra);

    // The dialog opens with the focus in the password box.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, LstUser);
    txtPassword->setFocus();

    // A failure of "Aceptar" (the stored password cannot be read) goes to the
    // error dialog and leaves this dialog open: nothing is confirmed.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        try {
            cmdOK_Click();
        } catch (const AppError& e) {
            Utilidades::MuestraError(e, Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("cmdOK_Click"));
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(LstUser, &QListWidget::itemClicked, this, [this] { LstUser_Click(); });
    // Arrow keys and the mouse move the current entry without a click.
    connect(LstUser, &QListWidget::currentRowChanged, this, [this] { MuestraTecnicoSeleccionado(); });
}

frmPWDTecnico::~frmPWDTecnico() = default;

void frmPWDTecnico::Form_Load() {
    CodigoTecnicoUsuario.clear();
    Steps::runSkipping({
        [this] { ModGlobal::ConfiguraFormulario(*this); },
        [this] { Utilidades::PreparaFormulario(*this, 0); },
        [this] {
            Db::RecordsetPtr rs;
            gConexion().AbreRecordset(kTecnicos, rs);
            for (; !rs->Eof(); rs->MoveNext())
                tecnicos_.push_back({Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdTecnico"))),
                                     Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Nombre")))});
            gConexion().CierraRecordset(rs);
        },
    });

    const QString buscado = CodigoTecnico.trimmed();
    int elegido = -1;
    {
        const QSignalBlocker bloqueo(LstUser);
        for (int i = 0; i < tecnicos_.size(); ++i) {
            LstUser->addItem(tecnicos_[i].nombre);
            if (elegido < 0 && !buscado.isEmpty() &&
                tecnicos_[i].codigo.trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
                elegido = i;
        }
        if (elegido >= 0) LstUser->setCurrentRow(elegido);
    }
    if (elegido >= 0) MuestraTecnicoSeleccionado();
}

void frmPWDTecnico::MuestraTecnicoSeleccionado() {
    const int fila = LstUser->currentRow();
    if (fila < 0 || fila >= tecnicos_.size() || !LstUser->item(fila)->isSelected()) {
        if (mostrado_.isEmpty()) lblUser->setText(QStringLiteral("..."));
        return;
    }
    const Tecnico& t = tecnicos_[fila];
    CodigoTecnico = t.codigo.trimmed();
    NombreTecnico = t.nombre;
    lblUser->setText(t.codigo + u'-' + t.nombre);
    if (t.codigo != mostrado_) muestraFoto(t.codigo);
    mostrado_ = t.codigo;
}

void frmPWDTecnico::muestraFoto(const QString& codigo) {
    Picture1->clear();
    try {
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(kFoto + literal(codigo), rs);
        const QVariant campo = rs->Eof() ? QVariant() : rs->Fields(QStringLiteral("Imagen"));
        gConexion().CierraRecordset(rs);
        Picture1->setPixmap(ImagenCampo::PictureDeCampo(campo));
    } catch (const AppError&) {
        // A photo that cannot be read leaves the box empty, never another
        // technician's photo.
    }
}

QString frmPWDTecnico::claveGuardada(const QString& codigo) const {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(kClave + literal(codigo), rs);
    const QString guardada = rs->Eof() ? QString() : Utilidades::ValorCampoTexto(rs->Fields(0));
    const bool hay = !rs->Eof();
    gConexion().CierraRecordset(rs);
    if (!hay)
        throw AppError(AppError::NoCurrentRecord, QStringLiteral("El técnico ya no tiene un usuario del sistema"),
                       QStringLiteral("frmPWDTecnico"));
    return Utilidades::Decodifica(guardada).trimmed();
}

void frmPWDTecnico::cmdOK_Click() {
    // Only a technician of the list can confirm: a report without one, or
    // one whose technician has no user of this system, is refused.
    if (mostrado_.isEmpty()) {
        const QString codigo = CodigoTecnico.trimmed();
        Ui::MsgBox(codigo.isEmpty()
                       ? QStringLiteral("Debe indicar el técnico que recibe los artículos. Elíjalo en la lista.")
                       : QStringLiteral("El técnico %1 no tiene un usuario del sistema. Elija en la lista el "
                                        "técnico que recibe los artículos.")
                             .arg(codigo),
                   Ui::vbOKOnly | Ui::vbCritical, kTitulo);
        LstUser->setFocus();
        return;
    }
    // The typed password counts as typed (blanks included); letter case is
    // not told apart.
    if (txtPassword->text().compare(claveGuardada(mostrado_), Qt::CaseInsensitive) == 0) {
        LoginSucceeded = true;
        accept();
        return;
    }
    Ui::MsgBox(QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"), Ui::vbOKOnly | Ui::vbCritical,
               kTitulo);
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmPWDTecnico::cmdCancel_Click() {
    LoginSucceeded = false;
    reject();
}

void frmPWDTecnico::LstUser_Click() { MuestraTecnicoSeleccionado(); }
void frmPWDTecnico::LstUser_KeyDown(int&, int) { MuestraTecnicoSeleccionado(); }
void frmPWDTecnico::LstUser_KeyUp(int&, int) { MuestraTecnicoSeleccionado(); }

bool frmPWDTecnico::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == LstUser && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = tecla->key();
        const int shift = int(tecla->modifiers() >> 25);
        if (evento->type() == QEvent::KeyPress)
            LstUser_KeyDown(codigo, shift);
        else
            LstUser_KeyUp(codigo, shift);
    }
    return QDialog::eventFilter(objeto, evento);
}
