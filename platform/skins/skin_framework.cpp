#include "platform/skins/skin_framework.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
