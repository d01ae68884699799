#pragma once

class QWidget;

namespace quorvo {

struct CoreContext;
class TfrmMain;

// Replaces the texts of a window and of every object it owns by their translations: the
// window title; captions of labels, buttons, check boxes, group boxes, tab pages, actions and
// menus; hints (tool tips); line edits; every entry of combo boxes, list widgets and tree
// widgets; header captions of item views. The translation file is opened once for the whole
// window; empty texts are not looked up. With the language "English" nothing is touched.
void TranslateForm(QWidget *window, const CoreContext &ctx);

// Translates the fixed texts of the item views (the library texts held by core), the
// item-count summary formats and the hints of the two search-box buttons of the main window.
void TranslateLibraryTexts(TfrmMain &frm, const CoreContext &ctx);

} // namespace quorvo
