#include "ButtonIcons.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <array>
#include <mutex>

namespace vcl {

namespace {

struct RoleIcon {
  TButtonRole role;
  const char* name;  // freedesktop name, as the Debian icon themes carry it
  QStyle::StandardPixmap fallback;
};

// clang-format off
constexpr std::array<RoleIcon, kButtonRoleCount> kIcons{{
    {TButtonRole::New,        "document-new",           QStyle::SP_FileIcon},
    {TButtonRole::Edit,       "document-properties",    QStyle::SP_FileDialogDetailedView},
    {TButtonRole::Delete,     "edit-delete",            QStyle::SP_TrashIcon},
    {TButtonRole::Save,       "document-save",          QStyle::SP_DialogSaveButton},
    {TButtonRole::Close,      "application-exit",       QStyle::SP_DialogCloseButton},
    {TButtonRole::Ok,         "emblem-default",         QStyle::SP_DialogOkButton},
    {TButtonRole::Cancel,     "process-stop",           QStyle::SP_DialogCancelButton},
    {TButtonRole::Find,       "edit-find",              QStyle::SP_FileDialogContentsView},
    {TButtonRole::Filter,     "view-sort-ascending",    QStyle::SP_FileDialogListView},
    {TButtonRole::Print,      "document-print",         QStyle::SP_DriveFDIcon},
    {TButtonRole::Apply,      "view-refresh",           QStyle::SP_DialogApplyButton},
    {TButtonRole::Add,        "list-add",               QStyle::SP_FileDialogNewFolder},
    {TButtonRole::Remove,     "list-remove",            QStyle::SP_DialogDiscardButton},
    {TButtonRole::CheckAll,   "edit-select-all",        QStyle::SP_DialogYesButton},
    {TButtonRole::UncheckAll, "edit-clear",             QStyle::SP_DialogNoButton},
    {TButtonRole::Invert,     "object-flip-horizontal", QStyle::SP_BrowserReload},
    {TButtonRole::Pick,       "system-search",          QStyle::SP_FileDialogContentsView},
    {TButtonRole::Table,      "x-office-spreadsheet",   QStyle::SP_FileDialogDetailedView},
}};
// clang-format on

const RoleIcon& Entry(TButtonRole role) {
  return kIcons[static_cast<std::size_t>(role)];
}

// The last resort: a framed square with the role's mark, in a dark blue that reads on light
// and grey buttons alike.
QIcon DrawnIcon(TButtonRole role) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 60, 120), 1.5));
  g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter,
             QString(QChar(static_cast<char16_t>(u'A' + static_cast<int>(role)))));
  return QIcon(p);
}

}  // namespace

const char* IconName(TButtonRole role) {
  return Entry(role).name;
}

void SetUpIconTheme() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The system's folders first, as Qt finds them, then the Debian one if they lack it.
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains("/usr/share/icons")) paths << "/usr/share/icons";
    QIcon::setThemeSearchPaths(paths);
    // A desktop's own theme stays; without one (the offscreen platform, a bare X server) the
    // icons come from Adwaita.
    QIcon::setFallbackThemeName("Adwaita");
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
      QIcon::setThemeName("Adwaita");
  });
}

QIcon ButtonIcon(TButtonRole role) {
  SetUpIconTheme();
  const RoleIcon& e = Entry(role);
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(e.name));
  if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
  if (QApplication::instance()) {
    icon = QApplication::style()->standardIcon(e.fallback);
    if (!icon.isNull() && !icon.pixmap(16, 16).isNull()) return icon;
  }
  return DrawnIcon(role);
}

QPixmap ButtonGlyph(TButtonRole role, int side) {
  // A screen holds dozens of buttons of a few roles: each picture is looked up and read once,
  // then shared (per theme). Qt's cache goes with the application, so no picture outlives it.
  SetUpIconTheme();
  const QString key = QStringLiteral("vorna-glyph-%1-%2-%3")
                          .arg(static_cast<int>(role))
                          .arg(side)
                          .arg(QIcon::themeName());
  if (QPixmap cached; QPixmapCache::find(key, &cached)) return cached;
  QPixmap p = ButtonIcon(role).pixmap(side, side);
  if (p.width() != side || p.height() != side) {
    // A picture not square, or only larger ones in the theme: centred in `side` pixels.
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    QPainter g(&square);
    const QPixmap fitted = p.width() > side || p.height() > side
                               ? p.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : p;
    g.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    g.end();
    p = square;
  }
  QPixmapCache::insert(key, p);
  return p;
}

}  // namespace vcl
