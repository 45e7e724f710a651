// The technician's confirmation of a save, on the demo company: its
// technicians 1 "Juan Pérez" (user DEMO, password "1234"), 2 "María Gómez"
// (MGOMEZ, "maria", with a photo), 3 "Carlos Díaz" (no user) and 4, a second
// "Juan Pérez" (JPEREZ2, "juan").
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "common/utilidades.h"
#include "consumption_report/frm_pwd_tecnico.h"
#include "ventana_fixture.h"

namespace {

const QString kNoValida = QStringLiteral("La contraseña no es válida. Vuelva a intentarlo");

class ConfirmacionTest : public VentanaTest {
protected:
    // The window started with the setting's value; none: the key is missing.
    FrmMvFermiat& abre(const char* confirmacion = "SI") {
        base().exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CONFIRMACIONTECNICO_PC'"));
        if (confirmacion)
            base().exec(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', '%1')")
                    .arg(QString::fromUtf8(confirmacion)));
        FrmMvFermiat& w = arranca();
        w.LblTecnico->setText(QStringLiteral("(sin cambio)"));
        return w;
    }

    static frmPWDTecnico& dialogo(QWidget& ventana) {
        auto* d = dynamic_cast<frmPWDTecnico*>(&ventana);
        EXPECT_NE(d, nullptr) << "the modal window is not the technician's dialog";
        return *d;
    }

    // Picks the list entry of a technician code, as a click on it does.
    static void elige(frmPWDTecnico& d, const QString& codigo) {
        for (int i = 0; i < d.LstUser->count(); ++i) {
            QListWidgetItem* item = d.LstUser->item(i);
            d.LstUser->scrollToItem(item);
            QTest::mouseClick(d.LstUser->viewport(), Qt::LeftButton, {}, d.LstUser->visualItemRect(item).center());
            if (d.TecnicoMostrado().trimmed() == codigo) return;
        }
        ADD_FAILURE() << "no list entry shows technician " << codigo.toStdString();
    }

    static void aceptaCon(frmPWDTecnico& d, const QString& clave) {
        d.txtPassword->setText(clave);
        d.cmdOK->click();
    }

    // The one box shown: a refusal titled "Inicio de sesión".
    void unRechazo(const QString& texto) {
        ASSERT_EQ(dialogos->texts(), QStringList({texto}));
        EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Inicio de sesión"));
        EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
        EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    }
};

// Only the word "SI", in any letter case, asks; any other value lets the
// save go on with no dialog.
TEST_F(ConfirmacionTest, OnlyTheSettingSiAsksForIt) {
    for (const char* valor : {"SI ", "NO", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(valor ? valor : "(missing)");
        FrmMvFermiat& w = abre(valor);
        escribe(w, "IdTecnico", QStringLiteral("1"));
        EXPECT_TRUE(w.ConfirmacionUsuario());
        FrmMvFermiat::libera();
        gConexion().Desconecta();
    }
    FrmMvFermiat& w = abre("si");
    escribe(w, "IdTecnico", QStringLiteral("1"));
    bool mostrado = false;
    dialogos->modal([&](QWidget& v) {
        mostrado = true;
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmación del Técnico"));
        dialogo(v).cmdCancel->click();
    });
    EXPECT_FALSE(w.ConfirmacionUsuario());
    EXPECT_TRUE(mostrado);
}

// The typed password against the stored one of the technician shown: letter
// case does not count, blanks do; a refusal keeps the dialog open.
TEST_F(ConfirmacionTest, PasswordIsCheckedAgainstTheTechnicianShown) {
    const struct {
        const char* tecnico;
        const char* clave;
        bool aceptada;
    } casos[] = {
        {"1", "1234", true},    {"2", "maria", true}, {"2", "MARIA", true},  {"2", "maria ", false},
        {"2", " maria", false}, {"2", "", false},     {"1", "maria", false}, {"4", "1234", false},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecnico) + " / '" + c.clave + "'");
        escribe(w, "IdTecnico", QString::fromUtf8(c.tecnico));
        w.LblTecnico->setText(QStringLiteral("(sin cambio)"));
        dialogos->clear();
        bool abierto = false;
        dialogos->modal([&](QWidget& v) {
            frmPWDTecnico& d = dialogo(v);
            if (!c.aceptada) dialogos->answer(Ui::vbOK);
            aceptaCon(d, QString::fromUtf8(c.clave));
            abierto = d.isVisible();
            if (abierto) d.cmdCancel->click();
        });
        EXPECT_EQ(w.ConfirmacionUsuario(), c.aceptada);
        if (c.aceptada) {
            EXPECT_TRUE(dialogos->texts().isEmpty());
            EXPECT_EQ(campo(w, "IdTecnico"), QString::fromUtf8(c.tecnico));
            EXPECT_NE(w.LblTecnico->text(), QStringLiteral("(sin cambio)"));
        } else {
            unRechazo(kNoValida);
            EXPECT_TRUE(abierto) << "a wrong password closed the dialog";
            EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("(sin cambio)"));
        }
    }
}

// Choosing another technician: the report takes that one only when the
// password confirms it; cancelling leaves the report's technician as it was.
TEST_F(ConfirmacionTest, AnotherTechnicianIsWrittenBackOnlyWhenConfirmed) {
    FrmMvFermiat& w = abre();
    escribe(w, "IdTecnico", QStringLiteral("1"));
    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        elige(d, QStringLiteral("2"));
        d.txtPassword->setText(QStringLiteral("maria"));
        d.cmdCancel->click();
    });
    EXPECT_FALSE(w.ConfirmacionUsuario());
    EXPECT_EQ(campo(w, "IdTecnico"), QStringLiteral("1"));
    EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("(sin cambio)"));

    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        EXPECT_EQ(d.lblUser->text(), QStringLiteral("   1-Juan Pérez")) << "a fresh dialog shows the report's one";
        elige(d, QStringLiteral("2"));
        EXPECT_EQ(d.lblUser->text(), QStringLiteral("   2-María Gómez"));
        aceptaCon(d, QStringLiteral("maria"));
    });
    EXPECT_TRUE(w.ConfirmacionUsuario());
    EXPECT_EQ(campo(w, "IdTecnico"), QStringLiteral("2"));
    EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("María Gómez"));
}

// A report without a technician, or whose technician has no user of this
// system, cannot be confirmed, not even with an empty password.
TEST_F(ConfirmacionTest, BlankOrUnlistedTechnicianIsRefused) {
    const struct {
        const char* tecnico;
        const char* mensaje;
    } casos[] = {
        {"", "Debe indicar el técnico que recibe los artículos. Elíjalo en la lista."},
        {"   ", "Debe indicar el técnico que recibe los artículos. Elíjalo en la lista."},
        {"3", "El técnico 3 no tiene un usuario del sistema. Elija en la lista el técnico que recibe los artículos."},
        {"99",
         "El técnico 99 no tiene un usuario del sistema. Elija en la lista el técnico que recibe los "
         "artículos."},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecnico);
        escribe(w, "IdTecnico", QString::fromUtf8(c.tecnico));
        dialogos->clear();
        dialogos->modal([&](QWidget& v) {
            frmPWDTecnico& d = dialogo(v);
            EXPECT_EQ(d.lblUser->text(), QStringLiteral("..."));
            EXPECT_EQ(d.LstUser->selectedItems().size(), 0);
            EXPECT_TRUE(d.Picture1->pixmap().isNull());
            dialogos->answer(Ui::vbOK);
            aceptaCon(d, QString());
            EXPECT_TRUE(d.isVisible());
            d.cmdCancel->click();
        });
        EXPECT_FALSE(w.ConfirmacionUsuario());
        unRechazo(QString::fromUtf8(c.mensaje));
        EXPECT_EQ(campo(w, "IdTecnico"), QString::fromUtf8(c.tecnico));
    }
}

// Two technicians of one name are two entries, each with its own code and
// password.
TEST_F(ConfirmacionTest, TechniciansOfOneNameAreToldApart) {
    FrmMvFermiat& w = abre();
    escribe(w, "IdTecnico", QStringLiteral("4"));
    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        EXPECT_EQ(d.LstUser->count(), 3) << "each technician with a user is listed once";
        EXPECT_EQ(d.LstUser->findItems(QStringLiteral("Juan Pérez"), Qt::MatchExactly).size(), 2);
        EXPECT_EQ(d.lblUser->text(), QStringLiteral("   4-Juan Pérez"));
        elige(d, QStringLiteral("1"));
        EXPECT_EQ(d.lblUser->text(), QStringLiteral("   1-Juan Pérez"));
        elige(d, QStringLiteral("4"));
        aceptaCon(d, QStringLiteral("juan"));
    });
    EXPECT_TRUE(w.ConfirmacionUsuario());
    EXPECT_EQ(campo(w, "IdTecnico"), QStringLiteral("4"));
    EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("Juan Pérez"));
}

// Codes match trimmed and without regard to case; the label shows the code as
// stored.
TEST_F(ConfirmacionTest, CodeWithBlanksFindsTheStoredOne) {
    FrmMvFermiat& w = abre();
    escribe(w, "IdTecnico", QStringLiteral("  1 "));
    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        EXPECT_EQ(d.lblUser->text(), QStringLiteral("   1-Juan Pérez"));
        aceptaCon(d, QStringLiteral("1234"));
    });
    EXPECT_TRUE(w.ConfirmacionUsuario());
    EXPECT_EQ(campo(w, "IdTecnico"), QStringLiteral("1"));
}

// The photo comes from the technician's picture field: a PNG shows, a Null
// field leaves the box empty, also after another technician's photo.
TEST_F(ConfirmacionTest, PhotoFollowsTheTechnicianShown) {
    FrmMvFermiat& w = abre();
    escribe(w, "IdTecnico", QStringLiteral("2"));
    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        EXPECT_EQ(d.Picture1->pixmap().size(), QSize(96, 120));
        elige(d, QStringLiteral("1"));
        EXPECT_TRUE(d.Picture1->pixmap().isNull());
        elige(d, QStringLiteral("2"));
        EXPECT_FALSE(d.Picture1->pixmap().isNull());
        d.cmdCancel->click();
    });
    EXPECT_FALSE(w.ConfirmacionUsuario());
}

// A stored password that cannot be decoded is an error shown to the user:
// nothing is confirmed and the dialog stays open.
TEST_F(ConfirmacionTest, UnreadableStoredPasswordConfirmsNothing) {
    base().exec(QStringLiteral("UPDATE TA_Usuarios SET PASSWORD = 'no es clave' WHERE Nombre = 'MGOMEZ'"));
    FrmMvFermiat& w = abre();
    escribe(w, "IdTecnico", QStringLiteral("2"));
    dialogos->modal([&](QWidget& v) {
        frmPWDTecnico& d = dialogo(v);
        dialogos->answer(Ui::vbOK);
        aceptaCon(d, QStringLiteral("no es clave"));
        EXPECT_TRUE(d.isVisible());
        d.cmdCancel->click();
    });
    EXPECT_FALSE(w.ConfirmacionUsuario());
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_FALSE(dialogos->boxes()[0].text.contains(QStringLiteral("no es clave")));
    EXPECT_EQ(campo(w, "IdTecnico"), QStringLiteral("2"));
}

}  // namespace
