// The category tree (rubros, their brands and, with purchase price lists,
// their suppliers) and the family tree of the article lookup. A node's key is
// its parent's key followed by its own code and "|", so a click turns the key
// back into the codes of the article query.
#include <QVariantList>

#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tree_view.h"

namespace {

constexpr long ClaveRepetida = 35602;

// The reporter of the trees: a node whose key the tree already holds is not
// added and the building goes on; so do the failures listed in `tambien`.
Steps::Reporter reportaArbol(const QString& rutina, std::initializer_list<long> tambien = {}) {
    const Steps::Reporter base = Utilidades::ReportaCon(rutina);
    // The list behind `tambien` lives only as long as the call that passes it, while the reporter
    // is called later, so its numbers are copied here and captured by value.
    const QList<long> saltados(tambien);
    return [base, saltados](const AppError& e) {
        if (e.number() == ClaveRepetida || saltados.contains(e.number())) return Steps::AnswerIgnore;
        return base(e);
    };
}

// A category code of a row: Null or blank reads as the marker "NULL".
QString codigo(const QVariant& valor) {
    // The trim makes a code of blanks count as missing. The marker travels inside the node's key,
    // and cargarArticulos turns it into an IS NULL condition when the node is clicked.
    const QString c = Utilidades::ValorCampoTexto(Utilidades::ValorCampo(valor)).trimmed();
    return c.isEmpty() ? QStringLiteral("NULL") : c;
}

bool esNulo(const QString& c) { return c.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0; }

QString texto(const QVariant& valor) { return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(valor)); }

}  // namespace

// Builds the tree in one pass over sorted rows: a level gets a node when its code differs from the
// previous row's. Rows 0001/0002, 0001/0003 and 0002/0002 add D|0001|, D|0001|0002|, D|0001|0003|,
// D|0002| and D|0002|0002|, in that order.
void FrmConsArticulos::CargarRubros() {
    Db::RecordsetPtr rs;
    QString prevR, prevT, prevP;
    const Steps::Reporter reporta =
        reportaArbol(QStringLiteral("CargarRubros"), {AppError::TypeMismatch, AppError::ObjectRequired});
    auto paso = [&](const Steps::Step& s) { return Steps::run({s}, reporta); };

    if (!paso([&] { TreeView1->Nodes().Clear(); })) return;
    // The sort keeps a rubro's rows together, and a brand's rows within it, which the comparison
    // with the previous row relies on. Suppliers are sorted after the family, so one supplier can
    // come back under the same brand once another has stood between; its key is then repeated and
    // the reporter passes over it.
    if (!paso([&] {
            gConexion().AbreRecordset(
                pListasCompras
                    ? QStringLiteral(
                          "SELECT * FROM V_ConsultaDeRubroTipoProveedor ORDER BY IDRubro,IdTipo,idfamilia,Proveedor")
                    : QStringLiteral("SELECT * FROM VT_RubroTipoDescripciones  ORDER BY IDRubro,IdTipo"),
                rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        }))
        return;
    if (!rs || !rs->IsOpen() || rs->BOF()) return;
    // The root must be in place before the rows are read, since each rubro node names "D|" as its
    // parent.
    if (!paso([&] {
            TreeView1->Nodes()
                .Add(QString(), Ui::tvwLast, QStringLiteral("D|"), QStringLiteral("(Todos)"))
                .setExpanded(true);
        }))
        return;

    while (!rs->Eof()) {
        QString r, t, p;
        // The steps of a row run from parent to child, because a node can only hang from a key
        // already in the tree. Advancing is a step of its own at the end, so a node that is passed
        // over does not keep the loop on the same row.
        const bool sigue = Steps::run(
            {
                [&] {
                    r = codigo(rs->Fields(QStringLiteral("idRubro")));
                    t = codigo(rs->Fields(QStringLiteral("idTipo")));
                    if (pListasCompras) p = codigo(rs->Fields(QStringLiteral("Proveedor")));
                },
                [&] {
                    if (r.compare(prevR, Qt::CaseInsensitive) == 0) return;
                    // A new rubro forgets the brand and supplier before it: when 0001/0002 is
                    // followed by 0002/0002, the brand code is equal but needs a node under the
                    // new rubro. An empty previous code matches no row, as codigo() never returns
                    // empty text.
                    prevT.clear();
                    prevP.clear();
                    TreeView1->Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("D|") + r + u'|',
                                           esNulo(r) ? QStringLiteral("(Sin Rubro Asociado)")
                                                     : r + u'-' + texto(rs->Fields(QStringLiteral("DescrRubros"))),
                                           1);
                },
                [&] {
                    if (t.compare(prevT, Qt::CaseInsensitive) == 0) return;
                    prevP.clear();
                    TreeView1->Nodes().Add(QStringLiteral("D|") + r + u'|', Ui::tvwChild,
                                           QStringLiteral("D|") + r + u'|' + t + u'|',
                                           esNulo(t) ? QStringLiteral("(Sin Marca Asociada)")
                                                     : t + u'-' + texto(rs->Fields(QStringLiteral("DescrTipo"))),
                                           2);
                },
                [&] {
                    // Without purchase price lists the tree ends at the brand and `p` stays empty.
                    if (!pListasCompras || p.compare(prevP, Qt::CaseInsensitive) == 0) return;
                    // A supplier without a company name shows its code alone.
                    TreeView1->Nodes().Add(QStringLiteral("D|") + r + u'|' + t + u'|', Ui::tvwChild,
                                           QStringLiteral("D|") + r + u'|' + t + u'|' + p + u'|',
                                           esNulo(p) ? QStringLiteral("(Sin Proveedor Asociado)")
                                                     : p + u'-' + texto(rs->Fields(QStringLiteral("razon_social"))),
                                           3);
                },
                [&] {
                    prevR = r;
                    prevT = t;
                    prevP = p;
                    rs->MoveNext();
                },
            },
            reporta);
        // Leaves the loop instead of the method, so that the recordset is still closed below.
        if (!sigue) break;
    }
    gConexion().CierraRecordset(rs);
}

// The depth of a family comes from the length of its key alone: longer than the current node's is
// a child, equal is a sibling, shorter climbs. Codes 01, 0101, 0102 and 02 put A0101 and A0102
// under A01; A02 then climbs from A0102 to A01 and becomes its sibling.
void FrmConsArticulos::CargarFamilias() {
    const Steps::Reporter reporta = reportaArbol(QStringLiteral("ArmarTreeVAutomatico"));
    auto paso = [&](const Steps::Step& s) { return Steps::run({s}, reporta); };
    Db::RecordsetPtr rs;
    QVector<QPair<QVariant, QVariant>> filas;
    Ui::TreeNode actual;

    if (!paso([&] {
            TreeView2->Nodes().Clear();
            TreeView2->setLineStyle(1);
            TreeView2->setStyle(7);
        }))
        return;
    if (!paso([&] {
            actual = TreeView2->Nodes().Add(QString(), Ui::tvwLast, QStringLiteral("A"), QStringLiteral("(Todas)"));
            actual.setExpanded(true);
        }))
        return;
    // All the families at once, then one walk with a single current node.
    if (!paso([&] {
            // The rows are copied out and the recordset closed before the walk, which may look at
            // one row several times while it climbs.
            gConexion().AbreRecordset(QStringLiteral("SELECT * FROM v_ta_familias ORDER BY IDFAMILIA"), rs,
                                      Db::adOpenForwardOnly, Db::adLockReadOnly);
            for (; !rs->Eof(); rs->MoveNext()) filas.append({rs->Fields(0), rs->Fields(1)});
            gConexion().CierraRecordset(rs);
        }))
        return;

    for (int i = 0; i < filas.size();) {
        // Stays true when a repeated key is passed over, so the walk goes on to the next row with
        // the current node unchanged.
        bool siguiente = true;
        const bool sigue =
            Steps::run({[&] {
                           const QString f = texto(filas[i].first);
                           const QString clave = f.isEmpty() ? QStringLiteral("ANULL") : QStringLiteral("A") + f;
                           const QString rotulo = f.isEmpty() ? QStringLiteral("(Sin Familia Asociada)")
                                                              : f + QStringLiteral(" - ") + texto(filas[i].second);
                           const int largo = actual.Key().size();
                           // The climb stops at the root at the latest: its key "A" has one
                           // character and no family's key is shorter.
                           if (clave.size() < largo) {
                               // Climb one level and try the same row again.
                               actual = actual.Parent();
                               siguiente = false;
                               return;
                           }
                           actual = TreeView2->Nodes().Add(
                               actual.Key(), clave.size() == largo ? Ui::tvwNext : Ui::tvwChild, clave, rotulo, 1);
                       }},
                       reporta);
        if (!sigue) return;
        if (siguiente) ++i;
    }
}

// Takes a key of the category tree apart. Familia always comes back empty, as these keys carry no
// family.
void FrmConsArticulos::ExtraeRubroTipoProveedor(QString Clave, QString& Rubro, QString& Tipo, QString& Familia,
                                                QString& Proveedor) {
    Steps::run({[&] {
                   Rubro.clear();
                   Tipo.clear();
                   Familia.clear();
                   Proveedor.clear();
                   QString resto = Clave.mid(1);
                   // Each code stands between two bars, and its closing bar is kept as the opening
                   // one of the next. "D|0001|0002|" gives rubro 0001, then brand 0002 from
                   // "|0002|", and leaves "|", which has no second bar, so the supplier stays
                   // empty. The root "D|" leaves all of them empty, which loads the articles
                   // without a category condition.
                   for (QString* parte : {&Rubro, &Tipo, &Proveedor}) {
                       if (resto.trimmed().isEmpty()) continue;
                       const qsizetype primera = resto.indexOf(u'|');
                       if (primera < 0) continue;
                       const qsizetype segunda = resto.indexOf(u'|', primera + 1);
                       if (segunda < 0) continue;
                       *parte = resto.mid(primera + 1, segunda - primera - 1);
                       resto = resto.mid(segunda);
                   }
               }},
               Utilidades::ReportaCon(QStringLiteral("ExtraeRubroTipoProveedor")));
}

void FrmConsArticulos::TreeView1_NodeClick(const Ui::TreeNode& Node) {
    // cargarArticulos takes its arguments by reference, so even the unused ones need variables.
    // With `busqueda` false it builds `where` from the codes alone.
    QString rubro, tipo, familia, proveedor, where;
    bool busqueda = false, repetir = false;
    Ui::TreeNode nodo = Node;
    Steps::runSkipping({
        [&] { ExtraeRubroTipoProveedor(nodo.Key(), rubro, tipo, familia, proveedor); },
        [&] { cargarArticulos(rubro, tipo, familia, proveedor, where, busqueda, repetir); },
        [&] { nodo.EnsureVisible(); },
        [&] { ListView1->setFocus(); },
    });
}

void FrmConsArticulos::TreeView2_NodeClick(const Ui::TreeNode& Node) {
    QString rubro, tipo, proveedor, where;
    // Dropping the leading "A" leaves the family code: "A01" asks for the families starting with
    // 01, its subfamilies included, "ANULL" for articles without family, and the root "A" sets no
    // family condition.
    QString familia = Node.Key().mid(1);
    bool busqueda = false, repetir = false;
    cargarArticulos(rubro, tipo, familia, proveedor, where, busqueda, repetir);
    Ui::TreeNode nodo = Node;
    nodo.EnsureVisible();
}

// Reopens the root as soon as it is collapsed, so the rubros stay in view; the other nodes
// collapse freely.
void FrmConsArticulos::TreeView1_Collapse(const Ui::TreeNode& Node) {
    if (Node.Key().compare(QLatin1String("D|"), Qt::CaseInsensitive) != 0) return;
    Ui::TreeNode nodo = Node;
    nodo.setExpanded(true);
}

// A non-zero Cancel refuses the edit: the labels are built from the query's codes and
// descriptions, and a changed one would be stored nowhere.
void FrmConsArticulos::TreeView1_BeforeLabelEdit(int& Cancel) { Cancel = 1; }
void FrmConsArticulos::TreeView1_AfterLabelEdit(int& Cancel) { Cancel = 1; }
