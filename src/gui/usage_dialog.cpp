#include "gui/usage_dialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/dialog_metrics.h"

namespace wallcheck::gui {
namespace {

const char kUsage[] = R"(
<h3>挡土墙计算 使用说明</h3>
<ol>
<li><b>土层资料 &gt;&gt;</b>：填土的地下水标高、重度、粘聚力、内摩擦角、干重度、孔隙率和孔隙比。
<b>保存退出</b>后，报告框显示输入数据。</li>
<li><b>截面信息 &gt;&gt;</b>：截面宽度 B1–B4 和高度 H1–H5（mm）、填土坡角 β、相对标高 H。
保存后，右侧简图按比例显示截面。</li>
<li><b>计算参数 &gt;&gt;</b>：摩擦角比、基底摩擦系数 μ、抗滑移和抗倾覆限值、偏心距限值、
地面荷载 q 和挡土墙材料容重。两个 <b>查询</b> 按钮打开 δ 和 μ 的参考表。</li>
<li><b>计 算</b>（或 Enter）：报告框显示三部分输入数据和计算过程；
“满足”的结论为绿色，“不满足”的为红色。三个表都至少保存过一次才能计算。</li>
</ol>
<h4>文件</h4>
<p><b>打开</b>（Ctrl+O）读取设计文件（JSON），三个表的数据一次全部设定，可以立即计算；
<b>保存</b>（Ctrl+S）和 <b>另存为</b>（Ctrl+Shift+S）写出全部输入值、墙后地面与荷载和计算书信息。也可以把设计文件拖到窗口上，
或在命令行运行 <code>wallcheck 文件名.json</code>。<b>最近打开的文件</b>保存最近 8 个文件。
打开了文件并作了修改时，标题栏显示 *，退出前会询问是否保存。</p>
<h4>导出和打印</h4>
<p><b>导出报告</b>：报告框的文本，UTF-8 或 GB18030 编码，CR LF 换行。<br>
<b>导出简图</b>：PNG（右侧简图，可选尺寸）或 SVG（带尺寸标注的截面图，按比例）。<br>
<b>计算书信息</b>：工程名称、工程编号、计算/校对/审核人和日期，印在计算书封面。<br>
<b>导出计算书 PDF</b> 和 <b>打印</b>：A4 计算书：封面（签字栏）、一、结论（各工况各项验算及所依条文）、
二、输入数据、三、截面简图（图1，含水位、标高与土压力图）、四、规范复核、五、整体稳定（图2，滑弧）；
勾选“附录”时另附原程序算法报告（其结论不作为判定依据）。
命令行 <code>wallcheck --pdf 输出.pdf 设计文件.json</code>（加 <code>--appendix</code> 附原程序算法）不打开窗口即写出计算书。</p>
<h4>计算</h4>
<p><b>规范复核 (GB 50007-2011)</b>：按规范方法复核同一挡土墙：静力工况、地震工况（地震角法，
GB 50191-2012 25.2）、地基承载力、墙身截面强度和整体稳定（简化 Bishop 法，约 1–2 毫秒）。<br>
<b>规范复核参数</b>：水土计算方式、抗震设防烈度、地基承载力、整体稳定限值和墙身材料。<br>
<b>墙后地面与荷载</b>：墙后地面折线、条形荷载、线荷载和稳定岩面；有此项时土压力按试楔法计算。<br>
<b>设计探索</b>：在设计数据的副本上试算，“应用”后采用所选数值；设计图的整体稳定层约数秒算完。
<b>最省断面…</b> 在所选尺寸范围内求各项验算均满足的最小截面面积。</p>
)";

}  // namespace

UsageDialog::UsageDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("usageDialog"));
  setWindowTitle(QStringLiteral("使用说明"));
  setFont(HeitiFont(10));
  auto* text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("usageText"));
  text->setHtml(QString::fromUtf8(kUsage));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  const DialogMetrics du(font());
  resize(du.Size(300, 260));
}

}  // namespace wallcheck::gui
