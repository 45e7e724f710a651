#include "platform/skins/skin_framework.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>
#include <QWidget>

SkinFramework::SkinFramework(QObject* parent) : QObject(parent) {}

QString SkinFramework::StyleSheetFor(const QString& skinPath) {
    const QFileInfo skin(QString(skinPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QString base = skin.fileName();
    if (base.endsWith(QStringLiteral(".cjstyles"), Qt::CaseInsensitive)) base.chop(int(qstrlen(".cjstyles")));
    return skin.dir().filePath(base + QStringLiteral(".qss"));
}

bool SkinFramework::LoadSkin(const QString& skinPath, const QString& iniFileName) {
    styleSheet_.clear();
    styleSheetFile_.clear();
    iniFileName_ = iniFileName;
    const QString file = StyleSheetFor(skinPath);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    styleSheet_ = QString::fromUtf8(f.readAll());
    styleSheetFile_ = file;
    // Under a skin each window's controls get palettes of their own, and
    // the toolkit names every picture it keeps of a control after its
    // palette: a window made anew on every opening (the article lookup
    // beside the report) would leave a name behind for every picture it
    // drew, and the toolkit drops the pictures, never their names (neither
    // a smaller limit nor emptying the cache lets go of them). Under a
    // skin, then, the process keeps no pictures: its windows draw their
    // controls anew each time.
    if (!styleSheet_.isEmpty()) QPixmapCache::setCacheLimit(0);
    return true;
}

void SkinFramework::ApplyWindow(QWidget* window) {
    if (!window) return;
    // The style sheets address the skinned window itself by this property,
    // whatever kind of widget it is.
    window->setProperty("SkinVentana", true);
    window->setAttribute(Qt::WA_StyledBackground, true);
    window->setStyleSheet(styleSheet_);
}

void SkinFramework::ReleaseWindow(QWidget* window) {
    if (!window || window->styleSheet().isEmpty()) return;
    // The toolkit keeps what the style sheets worked out for each control
    // until the control goes, but for the areas a list, a grid or a text box
    // scrolls (it does not style them itself, and they never tell it they
    // go), kept for as long as any window has a style sheet. Each area gets
    // a style sheet of its own, without rules: the toolkit then takes it for
    // a control it styles, and lets go of it with the control.
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (area->viewport() && area->viewport()->styleSheet().isEmpty())
            area->viewport()->setStyleSheet(QStringLiteral(" "));
}
