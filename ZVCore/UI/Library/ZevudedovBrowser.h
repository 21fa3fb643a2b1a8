#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What a library browser and the window that hosts it know of each other. The browser sends
// its results as actions along the responder chain (ActionDispatch) with itself, or a small
// object that carries the data, as sender; the host reads the sender through these interfaces.

namespace zv {

class AnyZevudedov;
class BankTruss;
class URLTree;

/// Where a host can show a preview next to the chosen row: a widget and a rectangle in it.
struct BrowserAnchor {
  QPointer<QWidget> view;
  QRect rect;
};

/// A preview that tells the host how large it must be to show its object whole, given the room
/// the host has for it beside the browser.
class FittingPreview {
 public:
  virtual ~FittingPreview() = default;
  virtual QSize fittingSize(const QSize& available) = 0;
};

/// A browser whose choice the host can read.
class ZevudedovBrowser {
 public:
  virtual ~ZevudedovBrowser() = default;
  /// The object last opened, or none.
  virtual std::shared_ptr<AnyZevudedov> selectedZevudedov() const = 0;
  /// The selected row, when it is shown; the host falls back on the browser's whole view.
  virtual std::optional<BrowserAnchor> selectedView() const = 0;
  /// Calls `moved` each time the highlight goes to another row, until another is set (an
  /// empty one stops it). A browser without rows never calls it.
  virtual void setHighlightMoved(std::function<void()> moved) { (void)moved; }
  /// Opens the highlighted row as a double click does, without a word where it holds nothing
  /// this browser opens: whether it handed an object on.
  virtual bool openHighlighted() { return false; }
};

/// A browser that can take the host's current object into its library.
class ZevudedovSaver {
 public:
  virtual ~ZevudedovSaver() = default;
  virtual void save(const AnyZevudedov& zevudedov) = 0;
};

/// A browser whose selected library node can be read.
class URLTreeSelectionProvider {
 public:
  virtual ~URLTreeSelectionProvider() = default;
  virtual URLTree* selectedItem() const = 0;
};

inline constexpr const char* zevudedovLoadingAction = "zevudedovLoading:";
inline constexpr const char* zevudedovSelectedAction = "zevudedovSelected:";
inline constexpr const char* zevudedovSaveAction = "zevudedovSave:";
inline constexpr const char* relatedBankSelectedAction = "relatedBankSelected:";

/// What the editor windows answer. A host that is an ActionResponder answers `takes` in its
/// `respondsToAction` and hands the action to `perform` in its `performAction`.
class ZevudedovBrowserResponder {
 public:
  virtual ~ZevudedovBrowserResponder() = default;
  /// Nothing sends it; kept so that hosts can be told of a load to come.
  virtual void zevudedovLoading(QObject* /*sender*/) {}
  /// The sender is a `ZevudedovBrowser` when a library browser sent it.
  virtual void zevudedovSelected(QObject* sender) = 0;
  /// The sender is a `ZevudedovSaver` when a library browser sent it.
  virtual void zevudedovSave(QObject* sender) = 0;

  static bool takes(const std::string& action) {
    return action == zevudedovLoadingAction || action == zevudedovSelectedAction || action == zevudedovSaveAction;
  }
  /// Answers whether the action was one of these.
  bool perform(const std::string& action, QObject* sender) {
    if (action == zevudedovLoadingAction) {
      zevudedovLoading(sender);
    } else if (action == zevudedovSelectedAction) {
      zevudedovSelected(sender);
    } else if (action == zevudedovSaveAction) {
      zevudedovSave(sender);
    } else {
      return false;
    }
    return true;
  }
};

/// The sender of `relatedBankSelected:`: a bank file of the library and the bank truss it is
/// read with. It lives only while the action is delivered; a host keeps copies.
class RelatedBankSelection : public QObject {
 public:
  RelatedBankSelection(std::filesystem::path url, std::shared_ptr<const BankTruss> truss) : url(std::move(url)), truss(std::move(truss)) {}
  const std::filesystem::path url;
  const std::shared_ptr<const BankTruss> truss;
};

/// What the patch editor window answers: a bank file chosen in a patch library.
class RelatedBankResponder {
 public:
  virtual ~RelatedBankResponder() = default;
  /// The sender is a `RelatedBankSelection` when a library browser sent it.
  virtual void relatedBankSelected(QObject* sender) = 0;

  static bool takes(const std::string& action) { return action == relatedBankSelectedAction; }
  bool perform(const std::string& action, QObject* sender) {
    if (!takes(action)) return false;
    relatedBankSelected(sender);
    return true;
  }
};

}  // namespace zv
