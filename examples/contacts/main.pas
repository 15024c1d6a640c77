// Contacts: a small address book in the base language.
//
// The main script builds the screen on the platform's base form: its top
// bar with a title, two edits, an "Add" button and the form's list view,
// which shows the contacts the ContactBook unit keeps in a SQLite database
// in the project's folder. The controls come from the form's AddNew...
// factories, and the button's click is registered in the form's event
// table under the name of a routine of this script, so a click runs
// BtnAddClick. The form is shown modally: the project runs until the user
// closes it (the top bar's back button closes it too).
uses ContactBook;

var
  Form: TFrmMorvaneBasisForm;
  Title, EdtName, EdtPhone, BtnAdd, LstContacts;

procedure ShowContacts;
begin
  LstContacts.mvLoadListViewDataFromDataset(Contacts);
  Title.Text := 'Contacts (' + IntToStr(LstContacts.Items.Count) + ')';
end;

// The click of "Add", run through the form's event table.
procedure BtnAddClick;
begin
  if (Trim(EdtName.Text) = '') or (Trim(EdtPhone.Text) = '') then
  begin
    ShowMessage('Please enter a name and a phone number.');
    Exit;
  end;
  AddContact(EdtName.Text, EdtPhone.Text);
  EdtName.Text := '';
  EdtPhone.Text := '';
  ShowContacts;
end;

// A control stacked below the ones above it (Y orders the stack), with
// room around it.
procedure StackOnTop(Control: TControl; Y: Integer);
begin
  Control.Align := alTop;
  Control.Position.Y := Y;
  Control.Margins.Left := 12;
  Control.Margins.Top := 8;
  Control.Margins.Right := 12;
end;

// One of the top bar's buttons, out of sight.
procedure HideTopBarButton(AName: string);
var
  Button;
begin
  Button := Form.mvFindComponent(AName);
  Button.Visible := False;
end;

procedure BuildForm;
var
  TopBar, RowText;
begin
  Form := TFrmMorvaneBasisForm.Create(Application);
  Form.Name := 'FrmContacts';
  Form.Caption := 'Contacts';
  Form.ClientWidth := 400;
  Form.ClientHeight := 480;
  Form.Position := fpScreenCenter;
  Form.SetFormColor('#FFFFFF', '', mvGNone);

  // The form's own top bar; this project has no side menu and nothing to
  // share, so only its back button stays.
  TopBar := Form.mvFindComponent('LytTopBar');
  TopBar.Fill.Color := $FF00B282;
  TopBar.Stroke.Kind := fbkNone;
  HideTopBarButton('BtnFormMenu');
  HideTopBarButton('BtnFormPictureShare');
  Title := Form.AddNewLabel(TopBar, 'LblTitle', 'Contacts');
  Title.Align := alClient;
  Title.Margins.Left := 8;
  // The label's own font, not the style's.
  Title.StyledSettings := [];
  Title.FontColor := $FFFFFFFF;
  Title.Font.Size := 18;

  EdtName := Form.AddNewEdit(Form, 'EdtName', 'Name');
  StackOnTop(EdtName, 0);
  EdtPhone := Form.AddNewEdit(Form, 'EdtPhone', 'Phone');
  StackOnTop(EdtPhone, 100);
  BtnAdd := Form.AddNewButton(Form, 'BtnAdd', 'Add');
  StackOnTop(BtnAdd, 200);
  Form.AddNewEvent(BtnAdd, tbeOnClick, 'BtnAddClick');
  // Return anywhere on the form adds, as a click on "Add" does.
  BtnAdd.Default := True;

  // The form's list view: a row per contact, the name as its main text and
  // the phone number below it.
  LstContacts := Form.AddNewListView(Form, 'LstContacts');
  LstContacts.Align := alClient;
  LstContacts.Margins.Left := 12;
  LstContacts.Margins.Top := 12;
  LstContacts.Margins.Right := 12;
  LstContacts.Margins.Bottom := 12;
  LstContacts.ItemAppearance.ItemHeight := 52;
  // Both texts sit around the middle of the row: the name above, the
  // number below.
  RowText := LstContacts.ItemAppearanceObjects.ItemObjects.FindObject('MAIN_TEXT');
  RowText.Height := 24;
  RowText.PlaceOffset.Y := -10;
  RowText.Font.Size := 16;
  RowText := LstContacts.ItemAppearanceObjects.ItemObjects.FindObject('SUB_TEXT');
  RowText.Height := 20;
  RowText.PlaceOffset.Y := 12;
  RowText.TextColor := $FF707070;
end;

begin
  if not OpenContactBook then
    Exit;
  BuildForm;
  ShowContacts;
  // Typing starts in the first field.
  EdtName.SetFocus;
  Form.RunModal;
end.
