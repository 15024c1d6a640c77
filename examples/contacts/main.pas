// Contacts: a small address book in the base language.
//
// The main script builds the screen: a top bar, two edits, an "Add" button
// and the list of contacts, which the ContactBook unit keeps in a SQLite
// database in the project's folder. The form is shown modally, so the project runs until
// the user closes it. The "Add" button closes the modal showing with
// mrOk (1): the script then stores the new contact, refreshes the list
// and shows the form again.
uses ContactBook;

var
  Form, TopBar, Title, EdtName, EdtPhone, BtnAdd, LstContacts;

procedure ShowContacts;
var
  Rows: TMvSQLiteQuery;
begin
  Rows := Contacts;
  LstContacts.Items.Clear;
  while not Rows.Eof do
  begin
    LstContacts.Items.Add(Rows.FieldByName('name').AsString + '   ' + Rows.FieldByName('phone').AsString);
    Rows.Next;
  end;
  Title.Text := 'Contacts (' + IntToStr(LstContacts.Items.Count) + ')';
end;

// Room around a control inside the form.
procedure SetMargins(Control: TControl; Left, Top, Right, Bottom: Integer);
begin
  Control.Margins.Left := Left;
  Control.Margins.Top := Top;
  Control.Margins.Right := Right;
  Control.Margins.Bottom := Bottom;
end;

// A control stacked below the ones above it (Y orders the stack).
procedure StackOnTop(Control: TControl; AName: string; Y: Integer);
begin
  Control.Name := AName;
  Control.Parent := Form;
  Control.Align := alTop;
  Control.Position.Y := Y;
  SetMargins(Control, 12, 8, 12, 0);
end;

procedure BuildForm;
begin
  Form := TForm.Create(Application);
  Form.Name := 'FrmContacts';
  Form.Caption := 'Contacts';
  Form.ClientWidth := 400;
  Form.ClientHeight := 480;
  Form.Position := fpScreenCenter;

  TopBar := TMvRecTangle.Create(Form);
  TopBar.Parent := Form;
  TopBar.Align := alMostTop;
  TopBar.Height := 50;
  TopBar.Fill.Color := $FF00B282;
  TopBar.Stroke.Kind := fbkNone;

  Title := TLabel.Create(Form);
  Title.Parent := TopBar;
  Title.Align := alClient;
  Title.Margins.Left := 16;
  // The label's own font, not the style's.
  Title.StyledSettings := [];
  Title.FontColor := $FFFFFFFF;
  Title.Font.Size := 18;

  EdtName := TEdit.Create(Form);
  StackOnTop(EdtName, 'EdtName', 0);
  EdtName.TextPrompt := 'Name';

  EdtPhone := TEdit.Create(Form);
  StackOnTop(EdtPhone, 'EdtPhone', 100);
  EdtPhone.TextPrompt := 'Phone';

  BtnAdd := TButton.Create(Form);
  StackOnTop(BtnAdd, 'BtnAdd', 200);
  BtnAdd.Text := 'Add';
  BtnAdd.ModalResult := 1;

  LstContacts := TListBox.Create(Form);
  LstContacts.Name := 'LstContacts';
  LstContacts.Parent := Form;
  LstContacts.Align := alClient;
  SetMargins(LstContacts, 12, 12, 12, 12);
end;

begin
  if not OpenContactBook then
    Exit;
  BuildForm;
  ShowContacts;
  while Form.ShowModal = 1 do
  begin
    if (Trim(EdtName.Text) <> '') and (Trim(EdtPhone.Text) <> '') then
    begin
      AddContact(EdtName.Text, EdtPhone.Text);
      EdtName.Text := '';
      EdtPhone.Text := '';
      ShowContacts;
    end
    else
      ShowMessage('Please enter a name and a phone number.');
  end;
end.
