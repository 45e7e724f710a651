// While boxes are held (a write transaction is open) nothing is shown and
// nothing waits: a box is kept and answered at once, a question by the
// answer that closing it gives, an input box and a modal window as
// cancelled. The boxes kept are shown, in order and with OK only, when the
// outermost hold ends.
#include <gtest/gtest.h>

#include <QDialog>

#include "platform/ui/dialogs.h"
#include "support/scripted_dialogs.h"

namespace {

TEST(AvisosRetenidos, NothingIsShownInsideAndEverythingKeptIsShownAfter) {
    ScriptedDialogsScope dialogos;
    struct Caso {
        const char* texto;
        int estilo;
        int respuesta;  // given at once, inside the hold
    };
    const Caso casos[] = {
        {"aviso", Ui::vbOKOnly | Ui::vbExclamation, Ui::vbOK},
        {"error de un procedimiento", Ui::vbAbortRetryIgnore | Ui::vbCritical, Ui::vbAbort},
        {"pregunta", Ui::vbYesNo | Ui::vbQuestion, Ui::vbNo},
        {"confirmacion", Ui::vbOKCancel, Ui::vbCancel},
        {"reintento", Ui::vbRetryCancel | Ui::vbInformation, Ui::vbCancel},
    };
    {
        Ui::AvisosRetenidos retenidos;
        EXPECT_TRUE(Ui::AvisosRetenidos::Activos());
        for (const auto& c : casos)
            EXPECT_EQ(Ui::MsgBox(QString::fromLatin1(c.texto), c.estilo, QStringLiteral("Titulo")), c.respuesta)
                << c.texto;
        EXPECT_EQ(Ui::InputBox(QStringLiteral("Un texto")), QString());
        QDialog ventana;
        EXPECT_EQ(Ui::ShowModal(ventana), int(QDialog::Rejected));
        {
            // A hold inside another shows nothing when it ends.
            Ui::AvisosRetenidos interior;
            Ui::MsgBox(QStringLiteral("del interior"));
        }
        EXPECT_TRUE(dialogos->boxes().empty());
        // Each question and window answered without the user counts.
        EXPECT_EQ(retenidos.Respondidas(), 6);
        dialogos->answers({Ui::vbOK, Ui::vbOK, Ui::vbOK, Ui::vbOK, Ui::vbOK, Ui::vbOK});
    }
    EXPECT_FALSE(Ui::AvisosRetenidos::Activos());
    ASSERT_EQ(dialogos->boxes().size(), 6u);
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(dialogos->boxes()[i].text, QString::fromLatin1(casos[i].texto));
        EXPECT_EQ(dialogos->boxes()[i].buttons, Ui::vbOKOnly) << casos[i].texto;
        EXPECT_EQ(dialogos->boxes()[i].icon, Ui::iconOf(casos[i].estilo)) << casos[i].texto;
        EXPECT_EQ(dialogos->boxes()[i].title, QStringLiteral("Titulo"));
    }
    EXPECT_EQ(dialogos->boxes()[5].text, QStringLiteral("del interior"));
    // Without a hold a box is shown and answered as before.
    dialogos->answer(Ui::vbYes);
    EXPECT_EQ(Ui::MsgBox(QStringLiteral("otra"), Ui::vbYesNo), Ui::vbYes);
}

// A failure met again and again inside the hold (a setting every line
// reads) is one thing to tell: each text, title and icon is shown once,
// where it first came, and every question still counts as answered.
TEST(AvisosRetenidos, TheSameBoxKeptAgainAndAgainIsShownOnce) {
    ScriptedDialogsScope dialogos;
    {
        Ui::AvisosRetenidos retenidos;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Ui::MsgBox(QStringLiteral("no se pudo leer"), Ui::vbAbortRetryIgnore | Ui::vbCritical,
                                 QStringLiteral("Cfg")),
                      Ui::vbAbort);
            if (i == 2) Ui::MsgBox(QStringLiteral("otro aviso"), Ui::vbExclamation, QStringLiteral("Cfg"));
        }
        // The same text under another title or icon is another box.
        Ui::MsgBox(QStringLiteral("no se pudo leer"), Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("CfgQV"));
        Ui::MsgBox(QStringLiteral("no se pudo leer"), Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Cfg"));
        EXPECT_EQ(retenidos.Respondidas(), 7);
        dialogos->answers({Ui::vbOK, Ui::vbOK, Ui::vbOK, Ui::vbOK});
    }
    ASSERT_EQ(dialogos->boxes().size(), 4u) << dialogos->texts().join(u'\n').toStdString();
    const struct {
        const char* texto;
        const char* titulo;
        int icono;
    } esperadas[] = {{"no se pudo leer", "Cfg", Ui::vbCritical},
                     {"otro aviso", "Cfg", Ui::vbExclamation},
                     {"no se pudo leer", "CfgQV", Ui::vbCritical},
                     {"no se pudo leer", "Cfg", Ui::vbInformation}};
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        EXPECT_EQ(dialogos->boxes()[i].text, QString::fromLatin1(esperadas[i].texto)) << i;
        EXPECT_EQ(dialogos->boxes()[i].title, QString::fromLatin1(esperadas[i].titulo)) << i;
        EXPECT_EQ(dialogos->boxes()[i].icon, esperadas[i].icono) << i;
        EXPECT_EQ(dialogos->boxes()[i].buttons, Ui::vbOKOnly) << i;
    }
}

}  // namespace
