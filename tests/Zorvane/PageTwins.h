#pragma once

// Pages that would only show a row what another page showed it already: the parts of a
// performance, the same voice page of a family's models. A row builds each page, writes down
// what it is built from and how it opens, and looks through it (every tab, every appearance)
// once for every distinct record; a page whose record was met before has the judgement of the
// page it repeats, under its own name.
//
// A record holds what a page's look rests on: the description it is built from (the pages
// it is made of are held once by the library and shared by every model and part that shows
// them), the data it shows (the patch as its truss lays it out and its values, the editor's own
// values under its path) and every view as built, before any tab is turned.

#include <QWidget>
#include <ios>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/UI/Color.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

namespace PageTwins {

/// The kind of a description and the pages it is made of: its children and, for a paged
/// description, its pages, each by the object the library holds; and how many effects it has.
/// The rest of it is what the built views show.
inline void writeDescription(std::ostream& out, const zv::PatchController& page) {
  const auto builders = [&out](const zv::PatchController::Builders& list) {
    for (const auto& builder : list) {
      out << 'b' << builder.kind.index();
      if (const auto* child = builder.get<zv::PatchControllerBuilder::Child>()) out << 'c' << child->child.get();
      if (const auto* children = builder.get<zv::PatchControllerBuilder::Children>())
        out << 'n' << children->child.get() << 'x' << children->count;
    }
  };
  out << 'k' << page.kind.index();
  if (const auto* patch = std::get_if<zv::PatchController::Patch>(&page.kind)) {
    builders(patch->builders);
    out << 'e' << patch->effects.size();
  } else if (const auto* paged = std::get_if<zv::PatchController::Paged>(&page.kind)) {
    builders(paged->builders);
    out << 'e' << paged->effects.size() << 'p';
    for (std::size_t k = 0; k < paged->pages.count(); ++k) out << paged->pages.page(static_cast<int>(k)).get() << ',';
  }
  out << '\n';
}

/// A full path under the page's prefix, told by what follows the prefix.
inline std::string underPrefix(const zv::SynthPath& path, const std::optional<zv::SynthPath>& prefix) {
  if (!prefix || path.size() < prefix->size()) return path.stringPath();
  zv::SynthPath rest;
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (k < prefix->size()) {
      if (!(path[k] == (*prefix)[k])) return path.stringPath();
    } else {
      rest.push_back(path[k]);
    }
  }
  return "~" + rest.stringPath();
}

inline void writeSpan(std::ostream& out, const zv::ParmSpan& span) {
  const auto range = span.range();
  out << span.kind.index() << ' ' << range.lo << '-' << range.hi << '+' << span.dispOff();
  if (const auto* options = std::get_if<zv::ParmSpan::Options>(&span.kind)) {
    out << " o" << options->map.get() << ' ' << options->url.value_or("");
  } else if (std::holds_alternative<zv::ParmSpan::IsoS>(span.kind) && range.hi - range.lo < 256) {
    for (const auto& [value, text] : span.options()) out << ' ' << value << ':' << text;
  }
}

/// What the page is given to show, as its pages take it: every parameter description, value
/// and name of the page's state, under its prefix; and of every page built inside it, its
/// index and prefix.
inline void writeState(std::ostream& out, const zv::ViewController& root) {
  std::vector<const zv::PatchEditorController*> pages;
  if (const auto* page = dynamic_cast<const zv::PatchEditorController*>(&root)) pages.push_back(page);
  for (const auto* page : root.firstTypedChildren<zv::PatchEditorController>()) pages.push_back(page);
  std::optional<zv::SynthPath> prefix;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const zv::PatchControllerState& state = pages[n]->flow().value().first.ctrl();
    if (n == 0) {
      prefix = state.prefix;
      for (const auto& [path, parm] : state.params) writeSpan(out << "parm " << underPrefix(path, prefix) << ' ', parm.span), out << '\n';
      for (const auto& [path, value] : state.values) out << "value " << underPrefix(path, prefix) << '=' << value << '\n';
      for (const auto& [path, name] : state.names) out << "name " << underPrefix(path, prefix) << '=' << name << '\n';
    }
    out << "page " << state.index << ' ' << (state.prefix ? underPrefix(*state.prefix, prefix) : std::string("-")) << '\n';
  }
}

/// The data a page at `path` shows: every parameter of the patch as its truss lays it out
/// (where it lies, its span, the options by the very list the truss holds) with its value, the
/// patch's name, and the editor's own values under the path.
inline void writeData(std::ostream& out, const zv::SynthEditor& editor, const zv::SynthPath& path) {
  const auto patch = editor.patch(path);
  const auto truss = patch ? patch->patchTruss() : nullptr;
  if (truss) {
    out << "name " << patch->name() << '\n';
    for (const auto& key : truss->allParmKeys()) {
      const zv::Parm* parm = truss->parm(key);
      if (!parm) continue;
      out << key.stringPath() << ' ' << parm->b.value_or(-1) << ' ' << parm->p.value_or(-1) << ' ' << (parm->bits ? parm->bits->lo : -1)
          << '-' << (parm->bits ? parm->bits->hi : -1) << ' ' << parm->extra.size() << ' ' << parm->packIso.has_value() << ' ';
      writeSpan(out, parm->span);
      out << " =" << patch->value(key).value_or(-1) << '\n';
    }
  } else {
    out << "no patch\n";
  }
  if (const auto extras = editor.getExtra(path)) {
    for (const auto& [key, value] : *extras) out << "extra " << key.stringPath() << '=' << value << '\n';
  }
}

inline void writeColor(std::ostream& out, const zv::Rgba& color) {
  out << std::hexfloat << color.r << ',' << color.g << ',' << color.b << ',' << color.a << std::defaultfloat;
}

/// Every view under `root` in the order it was made: its kind, place and size, whether it is
/// hidden, dimmed or disabled, its fill; a control's caption, value as shown, options (and a
/// picture select's folder of pictures) and colours; a label's text and colour.
inline void writeViews(std::ostream& out, const QWidget* root) {
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    const QPoint at = w->mapTo(root, QPoint(0, 0));
    out << typeid(*w).name() << ' ' << at.x() << ',' << at.y() << ' ' << w->width() << 'x' << w->height() << ' ' << w->isHidden()
        << w->isEnabled() << ' ' << zv::alpha(w);
    if (const auto fill = zv::backgroundColor(w)) writeColor(out << " f", *fill);
    if (const auto* control = dynamic_cast<const zv::ZVLabeledControl*>(w)) {
      out << " \"" << control->label().value_or("") << "\" =" << control->value();
      writeColor(out << " l", control->activeLabelColor());
      writeColor(out << " v", control->activeValueBackgroundColor());
      if (const auto fill = control->controlBackgroundColor()) writeColor(out << " c", *fill);
      if (const auto* range = dynamic_cast<const zv::ZVBaseRangeControl*>(control)) out << " \"" << range->valueText() << '"';
      if (const auto* options = dynamic_cast<const zv::OptionsControl*>(control)) {
        for (const auto& [value, text] : options->options()) out << ' ' << value << ':' << text;
      }
      if (const auto* pictures = dynamic_cast<const zv::ZVImageSelect*>(control)) out << " u" << pictures->imageBaseURL().value_or("");
    } else if (const auto* label = dynamic_cast<const zv::ZVLabel*>(w)) {
      out << " \"" << label->text().value_or("") << '"';
      writeColor(out << " t", label->textColor());
    }
    out << '\n';
  }
}

/// The record of a page built over a module's editor: its description, its data, its state and
/// the views under `view` (its own, or the container's it is shown in).
inline std::string record(const zv::PatchController& description, const zv::SynthEditor& editor, const zv::SynthPath& path,
                          const zv::ViewController& page, const QWidget* view) {
  std::ostringstream out;
  writeDescription(out, description);
  writeData(out, editor, path);
  writeState(out, page);
  writeViews(out, view);
  return out.str();
}

}  // namespace PageTwins
