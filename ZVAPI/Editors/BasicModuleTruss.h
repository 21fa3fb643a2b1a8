#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// What an item of a module's sidebar opens.
struct ModuleTrussController {
  struct Custom { PatchController page; };
  struct Voice { PatchController page; };
  struct Perf { PatchController page; };
  struct Drum { PatchController page; };
  struct StartStop { PatchController page; };
  struct Bank {};
  struct FullRef {};
  struct Backup {};
  using Kind = std::variant<Custom, Voice, Perf, Drum, StartStop, Bank, FullRef, Backup>;
  Kind kind;

  ModuleTrussController(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ModuleTrussController);

  static ModuleTrussController custom(PatchController page);
  static ModuleTrussController voice(PatchController page);
  static ModuleTrussController perf(PatchController page);
  static ModuleTrussController drum(PatchController page);
  static ModuleTrussController startStop(PatchController page);
  static ModuleTrussController bank();
  static ModuleTrussController fullRef();
  static ModuleTrussController backup();

  /// Whether the page shows the on-screen keyboard.
  bool hasKeyboard() const;
  /// The page of the five page cases, or null.
  const PatchController* page() const;
};

/// A titled group of items in a module's sidebar, or the backup section.
struct ModuleTrussSection {
  struct Item {
    std::string title;
    SynthPath path;
    ModuleTrussController controller;

    Item(std::string title, SynthPath path, ModuleTrussController controller)
        : title(std::move(title)), path(std::move(path)), controller(std::move(controller)) {}

    static const Item& backup();
    static Item global(PatchController page, std::string title);
    /// A one-knob page for the module's MIDI channel at [global].
    static Item channel(std::string label, std::string title);
    /// A one-knob page "Device ID" at [deviceId].
    static Item deviceId(std::string title);
    static Item custom(std::string title, SynthPath path, PatchController page);
    static Item voice(std::string title, SynthPath path, PatchController page);
    static Item perf(std::string title, SynthPath path, PatchController page);
    static Item drum(std::string title, SynthPath path, PatchController page);
    static Item startStop(std::string title, SynthPath path, PatchController page);
    static Item bank(std::string title, SynthPath path);
    static Item fullRef(std::string title, SynthPath path);

    /// `count` items titled title(i) at pathPrefix / i(i), each a voice page.
    static std::vector<Item> perfParts(int count, const std::function<std::string(int)>& title, const SynthPath& pathPrefix,
                                       const PatchController& page);
    /// `count` bank items titled title(i) at path / i(i).
    static std::vector<Item> banks(int count, const std::function<std::string(int)>& title, const SynthPath& path);
  };

  struct Basic {
    std::optional<std::string> title;
    std::vector<Item> items;
  };
  struct Backup {};
  using Kind = std::variant<Basic, Backup>;
  Kind kind;

  ModuleTrussSection(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ModuleTrussSection);

  static ModuleTrussSection basic(std::optional<std::string> title, std::vector<Item> items);
  /// A section without a title.
  static ModuleTrussSection first(std::vector<Item> items);
  /// A section titled "Banks".
  static ModuleTrussSection banks(std::vector<Item> items);
  static ModuleTrussSection backup();

  std::optional<std::string> title() const;
  /// The rows: the items, or the one backup item.
  std::vector<Item> items() const;
};

/// The first list followed by the second.
std::vector<ModuleTrussSection::Item> operator<<(std::vector<ModuleTrussSection::Item> a, const std::vector<ModuleTrussSection::Item>& b);

/// A row of the sidebar: section index and row index.
using IndexPath = std::vector<int>;

struct ModuleTrussCore {
  std::shared_ptr<const EditorTruss> editorTruss;
  std::string id;
  std::string manufacturer;
  std::string model;
  std::vector<ModuleTrussSection> sections;
  std::function<std::optional<SynthPath>(const IndexPath&)> path;
  std::function<ModuleTrussController(const AnySynthModule&, const IndexPath&)> viewController;
  std::vector<std::string> colorGuide;
  IndexPath defaultIndexPath;
  std::optional<std::string> postAddMessage;
  std::vector<ModuleCommandEffect> commandEffects;
  /// The paths that hold the instrument's own configuration (device ID, global settings), in
  /// the model's order; empty for most models.
  std::vector<SynthPath> configPaths;
};

struct BasicModuleTrussOptions {
  std::vector<ModuleTrussSection> sections;
  std::function<ModuleTrussController(const AnySynthModule&, const IndexPath&)> viewController;  // empty: the row's own
  std::function<std::optional<SynthPath>(const IndexPath&)> pathFn;                             // empty: the row's path
  std::optional<SynthPathMap<std::string>> dirMap;
  std::vector<std::string> colorGuide;
  std::optional<IndexPath> indexPath;  // absent: [0, 1]
  std::vector<SynthPath> configPaths;
  std::optional<std::string> postAddMsg;
};

/// The description of one instrument model as the application offers it.
class ModuleTruss {
 public:
  virtual ~ModuleTruss() = default;
  virtual const ModuleTrussCore& core() const = 0;
  virtual ModuleTrussCore& core() = 0;
  virtual const std::optional<SynthPathMap<std::string>>& dirMap() const = 0;

  const std::shared_ptr<const EditorTruss>& editorTruss() const { return core().editorTruss; }
  const std::string& id() const { return core().id; }
  const std::vector<ModuleTrussSection>& sections() const { return core().sections; }
  const std::vector<std::string>& colorGuide() const { return core().colorGuide; }
  const IndexPath& defaultIndexPath() const { return core().defaultIndexPath; }
  std::vector<ModuleCommandEffect>& commandEffects() { return core().commandEffects; }
  const std::vector<ModuleCommandEffect>& commandEffects() const { return core().commandEffects; }
  std::optional<SynthPath> path(const IndexPath& forIndexPath) const { return core().path(forIndexPath); }
  ModuleTrussController viewController(const AnySynthModule& module, const IndexPath& indexPath) const {
    return core().viewController(module, indexPath);
  }
};

class BasicModuleTruss : public ModuleTruss, public ModuleProvider {
 public:
  BasicModuleTruss(std::shared_ptr<const EditorTruss> editorTruss, Manufacturer manu, std::string model, std::string subid,
                   BasicModuleTrussOptions options);

  const ModuleTrussCore& core() const override { return core_; }
  ModuleTrussCore& core() override { return core_; }
  const std::optional<SynthPathMap<std::string>>& dirMap() const override { return dirMap_; }

  std::string manufacturer() const override { return core_.manufacturer; }
  std::string model() const override { return core_.model; }
  std::string productId() const override { return core_.id; }
  std::optional<std::string> postAddMessage() const override { return core_.postAddMessage; }

  int numberOfSections() const { return static_cast<int>(core_.sections.size()); }
  int numberOfRows(int inSection) const;
  std::optional<std::string> titleForHeader(int inSection) const;
  /// The row's title, or "?" for a row that does not exist.
  std::string title(const IndexPath& forRowAt) const;
  std::optional<SynthPath> synthPath(const IndexPath& forIndexPath) const { return core_.path(forIndexPath); }
  /// The first row, by section then row, whose item is at `path`.
  std::optional<IndexPath> indexPath(const SynthPath& forSynthPath) const;
  /// The item at a row, or null.
  const ModuleTrussSection::Item* item(const IndexPath& at) const;

 private:
  ModuleTrussCore core_;
  std::optional<SynthPathMap<std::string>> dirMap_;
  /// The rows of every section, made once.
  std::shared_ptr<const std::vector<std::vector<ModuleTrussSection::Item>>> rows_;
};

}  // namespace zv
