#pragma once

class QCoreApplication;

namespace wallcheck::gui {

// Makes Qt's own texts Chinese whatever the user's locale, as the rest of the
// program is: standard buttons read 确定 and 取消, the report box's context
// menu 复制 and 全选, the file dialogs are Chinese. Installs Qt's zh_CN
// translation of its base module on `app` and makes zh_CN the default locale.
// Returns false when the translation is not installed (Qt's English stays).
bool InstallChineseTranslations(QCoreApplication& app);

}  // namespace wallcheck::gui
