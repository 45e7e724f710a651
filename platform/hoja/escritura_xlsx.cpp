// A workbook written as an .xlsx file through libxlsxwriter.
#include <xlsxwriter.h>

#include <QFile>
#include <QHash>

#include "platform/db/value_text.h"
#include "platform/error.h"
#include "platform/hoja/hoja_calculo.h"

namespace Hoja {

namespace {

// The stored colour of a Qt colour: red, green and blue.
lxw_color_t rgb(const QColor& color) { return lxw_color_t(color.rgb() & 0xFFFFFF); }

// The formats of one workbook, one per distinct look.
class Formatos {
public:
    // tamanoHoja is the size used for cells whose own size is 0.
    Formatos(lxw_workbook* libro, double tamanoHoja) : libro_(libro), tamanoHoja_(tamanoHoja) {}

    // Returns the format for a cell's look, adding it to the workbook the first time the look is
    // met. The key joins everything that affects the format, so a new look field in Celda must be
    // added to it, or two different looks would share one format.
    lxw_format* de(const Celda& c, const QString& formatoNumero) {
        // The size is settled before the key is built: on an 11 point sheet, a cell set to 11 and
        // a cell left at 0 share one format.
        const double tamano = c.tamanoLetra > 0 ? c.tamanoLetra : tamanoHoja_;
        const QString clave = formatoNumero + u'\x1f' + QString::number(c.negrita) + u'\x1f' +
                              (c.colorLetra.isValid() ? c.colorLetra.name() : QString()) + u'\x1f' +
                              QString::number(tamano) + u'\x1f' + QString::number(c.relleno) + u'\x1f' +
                              QString::number(c.bordes);
        if (lxw_format* f = cache_.value(clave)) return f;
        lxw_format* f = workbook_add_format(libro_);
        if (!formatoNumero.isEmpty()) format_set_num_format(f, formatoNumero.toUtf8().constData());
        if (c.negrita) format_set_bold(f);
        if (c.colorLetra.isValid()) format_set_font_color(f, rgb(c.colorLetra));
        format_set_font_size(f, tamano);
        if (c.relleno > 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(ColorPaleta(c.relleno)));
        }
        if (c.bordes) format_set_border(f, LXW_BORDER_THIN);
        cache_.insert(clave, f);
        return f;
    }

    // The default cell carries no look of its own, so the column's format is its number format in
    // the sheet's letter size.
    lxw_format* columna(const QString& formatoNumero) {
        Celda sola;
        return de(sola, formatoNumero);
    }

private:
    lxw_workbook* libro_;
    double tamanoHoja_;
    QHash<QString, lxw_format*> cache_;
};

void escribeHoja(lxw_worksheet* ws, const HojaCalculo& hoja, Formatos& formatos) {
    for (const auto& [numero, columna] : hoja.Columnas()) {
        // HojaCalculo counts columns and rows from 1, libxlsxwriter from 0.
        const lxw_col_t col = lxw_col_t(numero - 1);
        if (columna.ancho >= 0 || !columna.formato.isEmpty()) {
            lxw_row_col_options opciones{};
            // A width of 0 means hidden and a negative one means never set; the latter is written
            // as the library's default width when only the format calls for an entry.
            opciones.hidden = columna.ancho == 0 ? 1 : 0;
            worksheet_set_column_opt(ws, col, col, columna.ancho < 0 ? LXW_DEF_COL_WIDTH : columna.ancho,
                                     columna.formato.isEmpty() ? nullptr : formatos.columna(columna.formato),
                                     &opciones);
        }
        for (const auto& [fila, c] : columna.celdas) {
            const lxw_row_t row = lxw_row_t(fila - 1);
            const QVariant& v = c.valor;
            const bool fecha = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
            // A date typed into a General cell shows as a date.
            const QString numero = fecha && c.formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : c.formato;
            lxw_format* f = formatos.de(c, numero);
            // A cell without a value is still written, because its fill, borders or format must
            // reach the file.
            if (!v.isValid())
                worksheet_write_blank(ws, row, col, f);
            else if (fecha)
                worksheet_write_number(ws, row, col, SerialDeFecha(v), f);
            else if (v.typeId() == QMetaType::Bool)
                worksheet_write_boolean(ws, row, col, v.toBool() ? 1 : 0, f);
            else if (Db::isNumberValue(v))
                worksheet_write_number(ws, row, col, v.toDouble(), f);
            else
                worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), f);
        }
    }
    // Portrait is the library's default, so Vertical needs no call.
    if (hoja.OrientacionPagina() == Apaisada) worksheet_set_landscape(ws);
}

}  // namespace

// Builds the workbook sheet by sheet in the library's memory; the file itself is produced by
// workbook_close at the end.
void Libro::Guarda(const QString& ruta) const {
    const QByteArray archivo = QFile::encodeName(ruta);
    lxw_workbook* libro = workbook_new(archivo.constData());
    if (!libro)
        throw AppError(1004, QStringLiteral("No se pudo crear el libro ") + ruta, QStringLiteral("Hoja de cálculo"));
    for (size_t i = 0; i < hojas_.size(); ++i) {
        const HojaCalculo& hoja = *hojas_[i];
        lxw_worksheet* ws = workbook_add_worksheet(libro, hoja.Nombre().toUtf8().constData());
        if (!ws) continue;
        // The size that a 0 stands for belongs to the sheet, so the formats are gathered anew for
        // each one.
        Formatos propios(libro, hoja.TamanoLetraHoja());
        escribeHoja(ws, hoja, propios);
        // activa_ counts from 0, like i.
        if (int(i) == activa_) worksheet_activate(ws);
    }
    // Closing assembles the file and frees the library's workbook, whether or not it succeeds, so
    // a folder that cannot be written to shows up here and libro must not be used afterwards.
    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR)
        throw AppError(1004,
                       QStringLiteral("No se pudo escribir el libro ") + ruta + QStringLiteral(": ") +
                           QString::fromUtf8(lxw_strerror(error)),
                       QStringLiteral("Hoja de cálculo"));
}

}  // namespace Hoja
