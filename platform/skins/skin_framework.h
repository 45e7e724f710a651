#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The window skin control: a window carries one (named "SkinFramework1"),
// loads a skin file into it and applies it to itself. A skin file stands for
// the Qt style sheet of the same base name in the same folder ("Vista.cjstyles"
// and "Vista.qss", "iTunes" and "iTunes.qss"). Without such a style sheet no
// skin is loaded and the window stays unskinned.
class SkinFramework : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ApplyOptions READ ApplyOptions WRITE setApplyOptions)

public:
    explicit SkinFramework(QObject* parent = nullptr);

    // Loads the skin; returns whether its style sheet was found and read. The
    // settings file names a variant of a skin; the style sheets have none.
    bool LoadSkin(const QString& skinPath, const QString& iniFileName = QString());
    // Applies the loaded skin to the window (none loaded: the window loses any skin).
    void ApplyWindow(QWidget* window);
    // Before a skinned window goes: what the toolkit worked out for its
    // controls under the skin goes with them (a window made anew on every
    // opening would otherwise leave some of it behind each time). The window
    // is not to be shown again.
    static void ReleaseWindow(QWidget* window);

    int ApplyOptions() const { return applyOptions_; }
    void setApplyOptions(int value) { applyOptions_ = value; }

    // The style sheet loaded (empty when none) and the file it came from.
    const QString& StyleSheet() const { return styleSheet_; }
    const QString& StyleSheetFile() const { return styleSheetFile_; }
    const QString& IniFileName() const { return iniFileName_; }

    // The style sheet that stands for a skin file.
    static QString StyleSheetFor(const QString& skinPath);

private:
    QString styleSheet_;
    QString styleSheetFile_;
    QString iniFileName_;
    int applyOptions_ = 0;
};
