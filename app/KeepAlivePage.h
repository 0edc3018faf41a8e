#pragma once

// A page of the shell that may ask to stay alive while another page is shown (a page with work running in
// it, as a batch of solves). The shell asks when the page leaves the screen: a page that wants to stay is
// hidden and shown again on return; any other page is disposed and made afresh on return.
class KeepAlivePage {
  public:
    virtual ~KeepAlivePage() = default;
    virtual bool wantKeepAlive() const = 0;
};
