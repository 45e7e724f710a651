// Saved selections on a real database: saving a basket under a name (new or
// replacing), the refusals of a save, loading a selection by its name, and
// emptying the basket.
#include "borrador_fixture.h"
#include "platform/ui/dialogs.h"

namespace {

class SeleccionTest : public BorradorTest {
protected:
    static void nombra(FrmConsArticulos& w, const QString& nombre, const QString& notas = QString()) {
        escribe(w, "NOMBRE", nombre);
        escribe(w, "DETALLE", notas);
    }
    // The stored rows of a selection: header "id|name|notes|type", then
    // "code|quantity|unit" per line.
    QStringList guardada(const QString& nombre) {
        QStringList out;
        const QString lit = Db::ConexionBD::FormateaLiteral(nombre, QStringLiteral("'"));
        const QVariant id = base().valor(QStringLiteral("SELECT IdCpteModelo FROM V_CPTES_MODELO_CAB WHERE nombre = ") + lit);
        if (id.isNull()) return out;
        out << id.toString() + u'|' +
                   base().valor(QStringLiteral("SELECT nombre || '|' || DETALLE || '|' || TCDefault FROM V_CPTES_MODELO_CAB"
                                               " WHERE IdCpteModelo = ") + id.toString()).toString();
        const QVariant lineas = base().valor(
            QStringLiteral("SELECT group_concat(IdArticulo || '|' || Cantidad || '|' || IdUnidad, ';') FROM "
                           "(SELECT * FROM V_CPTES_MODELO_DET WHERE IdCpteModelo = ") +
            id.toString() + QStringLiteral(" ORDER BY rowid)"));
        if (!lineas.isNull()) out << lineas.toString().split(u';');
        return out;
    }
    int filas(const char* tabla) {
        return base().valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
};

TEST_F(SeleccionTest, SavingANewNameAndReplacingIt) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("2"));
    inserta(w, QStringLiteral("B2"), QStringLiteral("1.5"), QStringLiteral("RL"));
    nombra(w, QStringLiteral(" Obra d'Ambrosio "), QStringLiteral("Para el 'lunes'"));
    pulsa(w, "CmdGuardaBorrador");
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_FALSE(w.errorValidacion());
    // The first selection of an empty table gets id 1; the name and the
    // notes keep their apostrophes.
    EXPECT_EQ(guardada(QStringLiteral("Obra d'Ambrosio")),
              QStringList({"1|Obra d'Ambrosio|Para el 'lunes'|@@@@", "                     4711|2|UN  ",
                           "B2" + QString(23, u' ') + "|1.5|RL  "}));
    // The basket, the name and the notes stay as they were.
    EXPECT_EQ(lineas(w, {0}).size(), 2);
    EXPECT_EQ(campo(w, "NOMBRE"), " Obra d'Ambrosio ");

    // A second selection takes the next id; saving it again keeps its id.
    nombra(w, QStringLiteral("Otra"));
    pulsa(w, "CmdGuardaBorrador");
    EXPECT_EQ(guardada(QStringLiteral("Otra")).value(0), "2|Otra||@@@@");
    w.InicializaGrids();
    inserta(w, QStringLiteral("S4"), QStringLiteral("-3"));
    pulsa(w, "CmdGuardaBorrador");
    EXPECT_EQ(guardada(QStringLiteral("Otra")), QStringList({"2|Otra||@@@@", "S4" + QString(23, u' ') + "|-3|UN  "}));
    EXPECT_EQ(filas("V_CPTES_MODELO_CAB"), 2);
    EXPECT_EQ(filas("V_CPTES_MODELO_DET"), 3);

    // A basket without lines saves the header alone.
    w.InicializaGrids();
    nombra(w, QStringLiteral("Vacia"));
    pulsa(w, "CmdGuardaBorrador");
    EXPECT_EQ(guardada(QStringLiteral("Vacia")), QStringList{"3|Vacia||@@@@"});
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(SeleccionTest, RefusedSaves) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("2"));
    // A name of blanks only.
    dialogos->answer(Ui::vbOK);
    nombra(w, QStringLiteral("   "));
    w.ActualizarDatos();
    ASSERT_EQ(dialogos->texts(), QStringList{"Debe asignarle un nombre para poder grabar"});
    EXPECT_EQ(dialogos->boxes()[0].title, "Aviso al operador");
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbInformation);
    EXPECT_EQ(filas("V_CPTES_MODELO_CAB"), 0);

    // No id is left for a new name.
    base().exec(QStringLiteral("INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre) VALUES (32767, 'Ultima')"));
    dialogos->clear();
    dialogos->answer(Ui::vbAbort);
    nombra(w, QStringLiteral("Nueva"));
    w.ActualizarDatos();
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].title.endsWith("ACTUALIZAR DATOS"));
    EXPECT_TRUE(w.errorValidacion());
    EXPECT_EQ(filas("V_CPTES_MODELO_CAB"), 1);

    // A batch the database refuses is rolled back whole and its error shown.
    base().exec(QStringLiteral("DELETE FROM V_CPTES_MODELO_CAB"));
    base().script(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON V_CPTES_MODELO_DET"
                               " BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END"));
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    w.ActualizarDatos();
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->texts()[0].contains("linea rechazada"));
    EXPECT_EQ(dialogos->boxes()[0].title, "Aviso al Operador!");
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
    EXPECT_TRUE(w.errorValidacion());
    EXPECT_EQ(filas("V_CPTES_MODELO_CAB"), 0);
    EXPECT_EQ(filas("V_CPTES_MODELO_DET"), 0);
}

TEST_F(SeleccionTest, LoadingBySelectionName) {
    base().script(QStringLiteral(
        "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault) VALUES"
        " (4, 'Service', 'Filtros', '@@@@'), (5, 'Sin lineas', 'nada', '@@@@');"
        "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES"
        " (4, '                     4711', -3, 'CJ  '), (4, 'B2', 1.5, 'RL'), (4, 'GONE', 2, 'UN');"));
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("S4"), QStringLiteral("9"));
    Ui::TextBox* nombre = w.Campo(QStringLiteral("NOMBRE"));

    // An unknown name does nothing: it is the name of a selection to come.
    nombre->setText(QStringLiteral("Nadie"));
    w.CampoValida(*nombre);
    EXPECT_EQ(lineas(w, {0}), QStringList{"S4"});
    EXPECT_EQ(nombre->text(), "Nadie");

    // A known one replaces the whole basket, once the storekeeper says so
    // for the line he added; each line is checked as typed, and keeps its
    // stored unit and (positive) quantity.
    dialogos->answers({Ui::vbYes, Ui::vbOK});
    nombre->setText(QStringLiteral("  service "));
    w.CampoValida(*nombre);
    ASSERT_EQ(dialogos->texts().size(), 2);
    EXPECT_EQ(dialogos->texts()[1], "El Código Informado no es Correcto");
    EXPECT_EQ(nombre->text(), "Service");
    EXPECT_EQ(campo(w, "DETALLE"), "Filtros");
    EXPECT_EQ(lineas(w, {0, 1, 5, 7}), QStringList({"4711|Filtro|CJ|3", "B2|Cable|RL|1.5", "GONE||UN|2"}));
    // No empty input line follows the last loaded line.
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 4);

    // A selection without lines leaves the basket empty; the lines another
    // selection brought are not the storekeeper's work: no question.
    dialogos->clear();
    nombre->setText(QStringLiteral("Sin lineas"));
    w.CampoValida(*nombre);
    EXPECT_TRUE(lineas(w, {0}).isEmpty());
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(campo(w, "DETALLE"), "nada");
}

TEST_F(SeleccionTest, EmptyingAsksFirst) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("2"));
    nombra(w, QStringLiteral("Algo"), QStringLiteral("Notas"));
    dialogos->answer(Ui::vbNo);
    pulsa(w, "CmdVaciar");
    ASSERT_EQ(dialogos->texts(), QStringList{"Esta seguro de vaciar los datos de la pantalla actual?"});
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbYesNo);
    EXPECT_EQ(dialogos->boxes()[0].title, "Aviso al Operador!!!");
    EXPECT_EQ(lineas(w, {0}).size(), 1);
    EXPECT_EQ(campo(w, "NOMBRE"), "Algo");
    dialogos->answer(Ui::vbYes);
    pulsa(w, "CmdVaciar");
    EXPECT_TRUE(lineas(w, {0}).isEmpty());
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(campo(w, "NOMBRE"), "");
    EXPECT_EQ(campo(w, "DETALLE"), "");
}

}  // namespace
