/*
 * Exposes a window's client area to accessibility clients as a COM IAccessible whose simple
 * children are the form's accessible items. Children are numbered from 1 in the order
 * AccessibleItemsOf returns them, recomputed on every call, so ids follow the form's current
 * state. Questions about the client object itself, such as its parent, state, location and most
 * navigation, are passed to the system's standard object. TWindowAccessibility holds one
 * reference; when it is destroyed the object is disconnected, so clients still holding it get
 * disconnected or invalid-argument answers.
 */
#include "desktop/win32/Win32Accessible.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "desktop/win32/ScreenText.h"
#include "ui/AccessibleItems.h"
#include "ui/DisplayScale.h"
#include "ui/KeyboardFocus.h"
#include "ui/MainForm.h"

namespace win32ui {

namespace {

// IAccessible's interface id, spelt out: the import library's IID_IAccessible
// is a data export of oleacc.dll, whose address the linker resolves to a stub.
constexpr IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A child id of the client object: 1 and up for the items, CHILDID_SELF for the object.
bool ChildId(const VARIANT& child, LONG& id) {
  // Only 32-bit integer ids are accepted; any other variant type counts as an invalid child.
  if (child.vt != VT_I4) return false;
  id = child.lVal;
  return true;
}

HRESULT Text(const std::string& cp1250, BSTR* out) {
  if (!out) return E_POINTER;
  // The result is a newly allocated BSTR handed to the caller; a failed allocation is reported as
  // out of memory.
  const std::wstring wide = Widen(cp1250);
  *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

class TWindowAccessibility::TObject : public IAccessible {
 public:
  // If the standard object cannot be created, standard_ stays null and the calls that forward to
  // it report failure.
  TObject(HWND window, TMainForm& form, const TDisplayScale& scale, const TKeyboardFocus& focus)
      : window_(window), form_(&form), scale_(scale), focus_(focus) {
    ::CreateStdAccessibleObject(window, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&standard_));
  }
  // Release also calls this, so it may run twice; the second time standard_ is already null.
  void Disconnect() {
    form_ = nullptr;
    if (standard_) standard_->Release();
    standard_ = nullptr;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Every supported interface is served by the same pointer, since IAccessible derives from
    // IDispatch and IUnknown.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    // The last release disconnects and deletes the object; the destructor is private, so nothing
    // else can.
    if (left == 0) {
      Disconnect();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch: not offered (clients use the vtable).
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!form_ || !standard_) return RPC_E_DISCONNECTED;
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!count) return E_POINTER;
    *count = static_cast<long>(Items().size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // S_FALSE with a null pointer marks a valid child that has no object of its own.
    TAccessibleItem item;
    // The children are simple elements, answered by this object.
    return Item(child, item) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (IsSelf(child)) return Text(form_->Caption, name);
    TAccessibleItem item;
    if (!Item(child, item)) return E_INVALIDARG;
    return Text(item.Name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (value) *value = nullptr;
    TAccessibleItem item;
    if (!IsSelf(child) && !Item(child, item)) return E_INVALIDARG;
    // No element has a value, but a bad id is still reported as an invalid argument first.
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override { return NoText(out); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!role) return E_POINTER;
    role->vt = VT_I4;
    if (IsSelf(child)) {
      role->lVal = ROLE_SYSTEM_CLIENT;
      return S_OK;
    }
    TAccessibleItem item;
    if (!Item(child, item)) return E_INVALIDARG;
    role->lVal = item.Role == TAccessibleRole::PushButton ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_STATICTEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!state) return E_POINTER;
    // The object's own state comes from the standard object; the children's states are built here.
    if (IsSelf(child)) return standard_ ? standard_->get_accState(child, state) : E_FAIL;
    TAccessibleItem item;
    if (!Item(child, item)) return E_INVALIDARG;
    state->vt = VT_I4;
    if (item.Role == TAccessibleRole::Text) {
      state->lVal = STATE_SYSTEM_READONLY;
    } else {
      // A button is always focusable, marked focused when the keyboard focus is on it, and pressed
      // while its Pressed flag is set.
      state->lVal = STATE_SYSTEM_FOCUSABLE | (focus_.Focused() == item.Button ? STATE_SYSTEM_FOCUSED : 0) |
                    (item.Button->Pressed ? STATE_SYSTEM_PRESSED : 0);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return NoText(out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override { return NoText(out); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!focused) return E_POINTER;
    focused->vt = VT_EMPTY;
    // When the window lacks the focus, the answer is S_FALSE with an empty variant.
    if (::GetFocus() != window_) return S_FALSE;
    const std::vector<TAccessibleItem> items = Items();
    // Ids are 1-based, so index 0 is id 1; when no button has the focus, the object itself is
    // reported.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Button && items[i].Button == focus_.Focused()) {
        focused->vt = VT_I4;
        focused->lVal = static_cast<LONG>(i + 1);
        return S_OK;
      }
    focused->vt = VT_I4;
    focused->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection) selection->vt = VT_EMPTY;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!form_) return RPC_E_DISCONNECTED;
    TAccessibleItem item;
    if (!IsSelf(child) && Item(child, item) && item.Role == TAccessibleRole::PushButton) return Text("Press", action);
    return NoText(action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!left || !top || !width || !height) return E_POINTER;
    if (IsSelf(child)) return standard_ ? standard_->accLocation(left, top, width, height, child) : E_FAIL;
    TAccessibleItem item;
    if (!Item(child, item)) return E_INVALIDARG;
    // Item bounds are in script units; they are scaled to device pixels and then moved from client
    // to screen coordinates.
    const TDeviceRect r = RectOnDevice(scale_, item.Left, item.Top, item.Width, item.Height);
    POINT origin{r.Left, r.Top};
    ::ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = r.Width;
    *height = r.Height;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!end) return E_POINTER;
    end->vt = VT_EMPTY;
    const long count = static_cast<long>(Items().size());
    LONG id = CHILDID_SELF;
    if (!ChildId(start, id)) return E_INVALIDARG;
    long target = 0;
    // From the object itself, only first and last child are answered here; with no items,
    // LASTCHILD gives 0 and the range check returns S_FALSE.
    if (id == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD) target = 1;
      else if (direction == NAVDIR_LASTCHILD) target = count;
      else return standard_ ? standard_->accNavigate(direction, start, end) : E_FAIL;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
      // Down and right step forward just like next; with three items, next from 3 gives 4, which
      // the range check turns into S_FALSE.
      target = id + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
      target = id - 1;
    }
    // Directions not handled above leave target at 0 and also end here with S_FALSE.
    if (target < 1 || target > count) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = target;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!form_) return RPC_E_DISCONNECTED;
    if (!hit) return E_POINTER;
    hit->vt = VT_EMPTY;
    POINT point{x, y};
    ::ScreenToClient(window_, &point);
    RECT client{};
    ::GetClientRect(window_, &client);
    if (!::PtInRect(&client, point)) return S_FALSE;
    // The point goes from screen to client pixels and then to script units, the units the item
    // bounds use.
    const int sx = scale_.ToScript(point.x), sy = scale_.ToScript(point.y);
    const std::vector<TAccessibleItem> items = Items();
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    // The top-most: buttons lie over the labels, later ones over earlier ones.
    for (size_t i = items.size(); i-- > 0;) {
      const TAccessibleItem& item = items[i];
      // Right and bottom edges are exclusive; a point that lies on no item reports the object
      // itself.
      if (sx >= item.Left && sx < item.Left + item.Width && sy >= item.Top && sy < item.Top + item.Height) {
        hit->lVal = static_cast<LONG>(i + 1);
        break;
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!form_) return RPC_E_DISCONNECTED;
    TAccessibleItem item;
    if (IsSelf(child) || !Item(child, item) || item.Role != TAccessibleRole::PushButton)
      return DISP_E_MEMBERNOTFOUND;
    // The click is posted with the button's index in Buttons, so it runs from the window's message
    // queue rather than inside this call.
    for (size_t i = 0; i < form_->Buttons.size(); ++i)
      if (form_->Buttons[i].get() == item.Button) ::PostMessageW(window_, kAccessibleClickMessage, i, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  virtual ~TObject() = default;

  static HRESULT NoText(BSTR* out) {
    if (out) *out = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  // After Disconnect, form_ is null and the list is empty, so Item fails for every id.
  std::vector<TAccessibleItem> Items() const { return form_ ? AccessibleItemsOf(*form_) : std::vector<TAccessibleItem>{}; }
  bool Item(const VARIANT& child, TAccessibleItem& item) const {
    LONG id = 0;
    // Ids below 1, including CHILDID_SELF, are never items.
    if (!form_ || !ChildId(child, id) || id < 1) return false;
    const std::vector<TAccessibleItem> items = Items();
    if (static_cast<size_t>(id) > items.size()) return false;
    item = items[static_cast<size_t>(id - 1)];
    return true;
  }

  // Starts at 1 for the reference that TWindowAccessibility holds and gives up in its destructor.
  LONG references_ = 1;
  HWND window_;
  TMainForm* form_;
  // Used only after the form_ check passes, which stops once the object is disconnected.
  const TDisplayScale& scale_;
  const TKeyboardFocus& focus_;
  IAccessible* standard_ = nullptr;
};

TWindowAccessibility::TWindowAccessibility(HWND window, TMainForm& form, const TDisplayScale& scale,
                                           const TKeyboardFocus& focus)
    : object_(new TObject(window, form, scale, focus)) {}

TWindowAccessibility::~TWindowAccessibility() {
  // Disconnecting first makes any call still arriving answer as disconnected; CoDisconnectObject
  // then cuts remote connections, and Release drops this owner's reference.
  object_->Disconnect();
  ::CoDisconnectObject(static_cast<IAccessible*>(object_), 0);
  object_->Release();
}

LRESULT TWindowAccessibility::Answer(WPARAM wParam, LPARAM lParam) {
  // Only the client-object id is answered; lParam is cut to 32 bits and read as signed because
  // OBJID_CLIENT is negative.
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
  return ::LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object_));
}

}  // namespace win32ui
