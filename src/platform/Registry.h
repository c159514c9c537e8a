#pragma once
// The machine registry the games record their installation in. On Linux the
// games run under Wine, whose registry file (system.reg in the prefix) is
// read; drive paths such as C:\UT2003 are mapped into the prefix.
#include <map>
#include <string>

namespace registry {

struct Lookup {
  bool keyExists = false;
  std::string value;  // empty when the key exists but the value does not
};

class Registry {
 public:
  virtual ~Registry() = default;
  // A text value of a key under HKEY_LOCAL_MACHINE; the key is not created.
  virtual Lookup ReadString(const std::string& key, const std::string& valueName) const = 0;
  // Turns a path from the registry into a path of this machine.
  virtual std::string MapPath(const std::string& windowsPath) const { return windowsPath; }
};

class WineRegistry : public Registry {
 public:
  // Reads prefix/system.reg; a missing or damaged file holds no key.
  explicit WineRegistry(std::string prefix);
  // Reads the given registry file, mapping drives into the given prefix.
  WineRegistry(std::string prefix, const std::string& registryFile);
  // $WINEPREFIX, else ~/.wine; absolute (AbsolutePrefix).
  static std::string DefaultPrefix();
  // A prefix as given by the user, made absolute against the working
  // folder: the drives are found through links inside it, which a relative
  // path would read from elsewhere.
  static std::string AbsolutePrefix(const std::string& prefix);

  Lookup ReadString(const std::string& key, const std::string& valueName) const override;
  std::string MapPath(const std::string& windowsPath) const override;

 private:
  void Load(const std::string& file);
  std::string prefix_;
  // lower-case key path (backslash-separated, relative to HKLM) -> values
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

}  // namespace registry
