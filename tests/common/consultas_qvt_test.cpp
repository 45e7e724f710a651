/*
 * Checks the file of query definitions that CreaArchivoConsultas writes, byte by byte and through
 * its reader, LeeArchivoConsultas. A record is 1202 bytes: title 100, view 100, fields 500, filter
 * 500, all padded with blanks, then CR LF. The eleven default records thus take 11 * 1202 = 13222
 * bytes, the size the tests count on. Calls on an existing file add to it, and failures to open it
 * are thrown as AppError.
 */
#include "common/consultas_qvt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>

#include "common/globals_visor.h"
#include "platform/error.h"
#include "support/temp_folder.h"

namespace {

using Visor::RegistroConsulta;

// A file that cannot be opened reads as empty, so the size checks of the callers catch it.
QByteArray leeTodo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void escribe(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// texto must not be longer than largo: the subtraction is unsigned and would wrap to a huge count.
std::string relleno(const std::string& texto, size_t largo) { return texto + std::string(largo - texto.size(), ' '); }

TEST(ConsultasQvt, NewFileHoldsTheElevenDefaultRecords) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("consultas.qvt");
    ModGlobal::CreaArchivoConsultas(ruta);
    const QByteArray bytes = leeTodo(ruta);

    // The offsets below are only valid for this size, so a mismatch ends the test here.
    ASSERT_EQ(bytes.size(), 13222);
    const std::string registro1 = relleno("ARTICULOS", 100) + relleno("V_MA_ARTICULOS", 100) +
                                  relleno("|DESCRIPCION|IDARTICULO|", 500) + std::string(500, ' ') + "\r\n";
    EXPECT_EQ(bytes.left(1202).toStdString(), registro1);
    // Record 9's view, after its 100-byte title.
    EXPECT_EQ(bytes.mid(8 * 1202 + 100, 100).toStdString(), "V_TA_Tareas" + std::string(89, ' '));
    // Walks the records by offset: the line end sits at bytes 1200 and 1201 of each. No line feed
    // or zero byte may come before it, which would show a field padded with something other than
    // blanks.
    for (int r = 0; r < 11; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(bytes.mid(r * 1202 + 1200, 2), QByteArray("\r\n"));
        EXPECT_FALSE(bytes.mid(r * 1202, 1200).contains('\n'));
        EXPECT_FALSE(bytes.mid(r * 1202, 1200).contains('\0'));
    }

    const QList<RegistroConsulta> registros = Visor::LeeArchivoConsultas(ruta);
    ASSERT_EQ(registros.size(), 11);
    const char* titulos[] = {"ARTICULOS",      "CLIENTES", "PROVEEDORES", "CONTACTOS",     "VENDEDORES", "TECNICOS",
                             "MANTENIMIENTOS", "CUENTAS",  "TAREAS",      "UnidadNegocio", "DEPOSITO"};
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(registros[r].Titulo, titulos[r]);
        // The 500 blanks of the filter come back as an empty string, so the reader strips the
        // padding.
        EXPECT_EQ(registros[r].Filtro, "");
    }
    EXPECT_EQ(registros[3].Campos, "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|");
    EXPECT_EQ(registros[10].Vista, "V_TA_DEPOSITO");
    // Columnas splits the field list at its bars and gives no empty names for the outer ones.
    EXPECT_EQ(registros[1].Columnas(), QStringList({"RAZON_SOCIAL", "CODIGO", "CONTACTO"}));
}

// Without a path, the file is the one the pick list is set up with.
TEST(ConsultasQvt, WrittenAtThePickListsPath) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("consultas.qvt");
    gVisorConsultas().setArchivoConsultas(ruta);
    ModGlobal::CreaArchivoConsultas();
    // The pick list is process-wide, so its path is cleared before the temporary folder goes away.
    gVisorConsultas().setArchivoConsultas("");
    EXPECT_EQ(leeTodo(ruta).size(), 13222);
}

// A later call keeps what the file holds and writes the definitions after its
// last whole record.
TEST(ConsultasQvt, ExistingContentIsKept) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("consultas.qvt");
    ModGlobal::CreaArchivoConsultas(ruta);
    const QByteArray primero = leeTodo(ruta);

    // The definitions are added again and not replaced, so two calls leave 22 records.
    ModGlobal::CreaArchivoConsultas(ruta);
    const QByteArray segundo = leeTodo(ruta);
    ASSERT_EQ(segundo.size(), 2 * 13222);
    EXPECT_EQ(segundo.left(13222), primero);
    EXPECT_EQ(segundo.mid(13222), primero);

    // A broken last record is written over.
    const QByteArray roto = primero + QByteArray(500, 'x');
    escribe(ruta, roto);
    ModGlobal::CreaArchivoConsultas(ruta);
    const QByteArray reparado = leeTodo(ruta);
    ASSERT_EQ(reparado.size(), 2 * 13222);
    EXPECT_EQ(reparado.mid(13222), primero);
}

TEST(ConsultasQvt, FailureToOpenIsAnError) {
    TempFolder carpeta;
    try {
        // The missing folders are not created on the way.
        ModGlobal::CreaArchivoConsultas(carpeta.file("no/existe/consultas.qvt"));
        FAIL() << "expected an error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::PathNotFound);
    }
    // A folder where the file should be cannot be opened as one.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir("consultas.qvt"));
    EXPECT_THROW(ModGlobal::CreaArchivoConsultas(carpeta.file("consultas.qvt")), AppError);
}

}  // namespace
